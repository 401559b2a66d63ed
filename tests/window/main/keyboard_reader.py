# Follows the main window's keyboard focus as a screen reader hears it, through AT-SPI (pyatspi),
# while the test presses the keys a keyboard-only user would. For each key it prints the key and
# the element that was announced focused after it: its element id, or its role and name when it
# has no id (the search line, a real entry). The C++ test compares the lines.
# argv: the window's pid, the commands file, then the keys: words the test turns into presses.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import ask, find_app, pump, waiter  # noqa: E402

focused = []  # every element announced as focused, in order
# Keys that act without moving the focus, and the first press that puts the keyboard in the
# search line before the reader listens: pressed, nothing printed.
QUIET = {"enter", "search"}


def name_of(node):
    if node.accessibleId:
        return node.accessibleId
    return "%s %s" % (node.getRoleName(), node.name)


area = []  # the drawing area: its own focus comes and goes with the drawn elements


def on_focus(event):
    if event.detail1 == 1 and event.source not in area:
        focused.append(name_of(event.source))


def main():
    pid, commands, keys = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    app = waiter(60)(lambda: find_app(pid))
    if app is None:
        print("no window")
        return
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    # A reader looks at the drawn elements before it is told of their changes.
    top = waiter(60)(lambda: pyatspi.findDescendant(app, lambda node: node.accessibleId == "top/new"))
    if not top:
        print("no top bar")
        return
    area.append(top.parent)
    for key in keys:
        if key in QUIET:
            ask(commands, key, waiter(10))
            continue
        before = len(focused)
        wait_for = waiter(10)
        ask(commands, key, wait_for)
        heard = wait_for(lambda: len(focused) > before)
        # One more round trip through the test's loop: every event of the press has been sent.
        ask(commands, "sync", wait_for)
        pump()
        print("%s -> %s" % (key, focused[-1] if heard else "nothing"))


main()
