# Reads the first-run page or the update bar as a screen reader does, through AT-SPI (pyatspi).
# "page": each step's parts, the step announced as it opens, the buttons pressed through their
# actions until the page closes. "bar": the bar's parts while it downloads and once it is ready,
# the ready version announced, and Later pressed through its action. Prints one line per finding;
# the C++ test compares the lines.
# argv: the window's pid, "page" or "bar", the file through which it asks the test for the update
# check (the test removes it once done).
import os
import re
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import find_app, waiter  # noqa: E402

wait_for = waiter(150)
STATES = [("checked", pyatspi.STATE_CHECKED), ("selected", pyatspi.STATE_SELECTED),
          ("enabled", pyatspi.STATE_ENABLED)]
said = []  # the announcements heard, in order


def on_child(event):
    child = event.any_data
    if child is not None and child.getRole() in (pyatspi.ROLE_NOTIFICATION, pyatspi.ROLE_ALERT):
        said.append(child.name)


def by_id(app, wanted):
    return pyatspi.findDescendant(app, lambda node: node.accessibleId == wanted)


def describe(node, depth=0):
    states = node.getState()
    shown = [name for name, state in STATES if states.contains(state)]
    # Sizes follow the packages the feed packs, which follow Debian's.
    name = re.sub(r"[0-9.]+ (KB|MB)", "<size>", node.name)
    print("%s%s %s: %s [%s]" % ("  " * depth, node.getRoleName(), node.accessibleId, name, " ".join(shown)))
    for part in node:
        describe(part, depth + 1)


def press(app, wanted):
    button = wait_for(lambda: by_id(app, wanted))
    if button is None:
        print("no " + wanted)
        return
    action = button.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("click"))


def heard(text):
    return wait_for(lambda: any(text in line for line in said))


def read_page(app):
    page = wait_for(lambda: by_id(app, "first-run/lang/0") and by_id(app, "first-run"))
    if page is None:
        print("no first-run page")
        return
    describe(page)
    press(app, "first-run/next")
    heard("Step 2 of 3")
    page = wait_for(lambda: by_id(app, "first-run/offers") and by_id(app, "first-run"))
    describe(page)
    press(app, "first-run/without")
    heard("Step 3 of 3")
    page = wait_for(lambda: by_id(app, "first-run/summary/folder") and by_id(app, "first-run"))
    describe(page)
    press(app, "first-run/next")
    gone = wait_for(lambda: by_id(app, "first-run") is None)
    print("page " + ("closed" if gone else "still open"))


def bar_in(app, word):
    return wait_for(lambda: (lambda bar: bar if bar is not None and word in bar.name else None)(by_id(app, "update")))


def read_bar(app, commands):
    with open(commands + ".part", "w") as out:
        out.write("check\n")
    os.rename(commands + ".part", commands)
    bar = bar_in(app, "Downloading")
    if bar is None:
        print("no downloading bar")
    else:
        progress = by_id(bar, "update/progress")
        print("downloading: %s; parts %s; progress %s" % (
            bar.name, ", ".join(node.accessibleId for node in bar),
            "with a value" if progress is not None and progress.queryValue() is not None else "none"))
    bar = bar_in(app, "ready")
    if bar is None:
        print("no ready bar")
        return
    heard("ready")
    describe(bar)
    press(app, "update/later")
    gone = wait_for(lambda: by_id(app, "update") is None)
    print("bar " + ("hidden" if gone else "still shown"))


def main():
    pid, mode, commands = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    pyatspi.Registry.registerEventListener(on_child, "object:children-changed:add")
    app = wait_for(lambda: find_app(pid))
    if app is None:
        print("no window")
        return
    if mode == "page":
        read_page(app)
    else:
        read_bar(app, commands)
    for line in said:
        print("said: " + line)


main()
