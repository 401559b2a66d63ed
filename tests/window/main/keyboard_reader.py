# Follows the main window's keyboard focus as a screen reader hears it, through AT-SPI (pyatspi),
# while the test presses the keys a keyboard-only user would. For each key it prints the key and
# the element that was announced focused after it: its element id, or its role and name when it
# has no id (the search line, a real entry). The C++ test compares the lines.
# argv: the window's pid, the commands file, then the keys: words the test turns into presses.
# "unread" as the first key: the reader only listens, as one that was listening before a window
# showed or was made again; it reads no tree first, and a drawing area's own focus is heard too
# ("panel <name>"), so a press must end on a drawn part.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import ask, find_app, pump, waiter  # noqa: E402

focused = []  # every element announced as focused, in order: (what is printed, the element)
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
        focused.append((name_of(event.source), event.source))


def settled(last):
    if last.accessibleId:
        return True
    part = pyatspi.findDescendant(last, lambda node: node.accessibleId and node.getState().contains(pyatspi.STATE_FOCUSED))
    return part is None


def main():
    pid, commands, keys = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    unread = keys[:1] == ["unread"]
    keys = keys[1:] if unread else keys
    app = waiter(60)(lambda: find_app(pid))
    if app is None:
        print("no window")
        return
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    if not unread:
        # A reader looks at the drawn elements before it is told of their changes.
        top = waiter(60)(lambda: pyatspi.findDescendant(app, lambda node: node.accessibleId == "top/new"))
        if not top:
            print("no top bar")
            return
        area.append(top.parent)
    for key in keys:
        if key in QUIET:
            ask(commands, key, waiter(10))
            # Its own focus events are in before the next press counts what it hears.
            ask(commands, "sync", waiter(10))
            pump()
            continue
        before = len(focused)
        wait_for = waiter(10)
        ask(commands, key, wait_for)
        heard = wait_for(lambda: len(focused) > before)
        # One more round trip through the test's loop: every event of the press has been sent.
        ask(commands, "sync", wait_for)
        pump()
        if unread and heard:
            # A window that takes the keyboard is heard focused itself first: the press is done
            # once a drawn part follows, or at once when none of the window's parts has it.
            wait_for(lambda: settled(focused[-1][1]))
        print("%s -> %s" % (key, focused[-1][0] if heard else "nothing"))


main()
