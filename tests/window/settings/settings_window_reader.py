# Reads the settings window as a screen reader does, through AT-SPI (pyatspi): the page tabs, the
# General page's language choices and its start-at-login switch, then toggles the switch through
# its action and waits for the window to say it is on. Prints one line per finding; the C++ test
# compares the lines.
# argv: the window's pid.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import find_app, waiter  # noqa: E402

wait_for = waiter(90)
STATES = [("checked", pyatspi.STATE_CHECKED), ("selected", pyatspi.STATE_SELECTED),
          ("enabled", pyatspi.STATE_ENABLED)]


def describe(node):
    states = node.getState()
    shown = [name for name, state in STATES if states.contains(state)]
    return "%s %s [%s]" % (node.getRoleName(), node.name, " ".join(shown))


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def main():
    pid = int(sys.argv[1])
    app = wait_for(lambda: find_app(pid))
    frame = wait_for(lambda: next((f for f in app if f is not None and f.name == "Zephrakon Settings"), None))
    nodes = wait_for(lambda: [n for n in walk(frame) if n.getRole() == pyatspi.ROLE_PAGE_TAB] and list(walk(frame)))
    for node in nodes:
        if node.getRole() == pyatspi.ROLE_PAGE_TAB:
            print(describe(node))
    for node in nodes:
        if node.getRole() == pyatspi.ROLE_RADIO_BUTTON and node.name in ("Same as the system", "English"):
            print(describe(node))
    switch = next(n for n in nodes if n.getRole() == pyatspi.ROLE_TOGGLE_BUTTON)
    print(describe(switch))
    action = switch.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("toggle"))
    wait_for(lambda: switch.getState().contains(pyatspi.STATE_CHECKED))
    print("after toggle " + describe(switch))


main()
