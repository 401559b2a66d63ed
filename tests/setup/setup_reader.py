# Reads the setup wizard's licence page as a screen reader does, through AT-SPI (pyatspi): each
# element with its role and states, then ticks the accept box through its action and hears Install
# become enabled. Prints one line per finding; the C++ test compares the lines. argv: the pid, and
# optionally the title of another of the library's windows, whose elements are only read.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_client import find_app, node_line, waiter  # noqa: E402

wait_for = waiter(60)
STATES = [("focusable", pyatspi.STATE_FOCUSABLE), ("checked", pyatspi.STATE_CHECKED),
          ("enabled", pyatspi.STATE_ENABLED)]


def area_of(pid, title):
    app = find_app(pid)
    return app and pyatspi.findDescendant(
        app, lambda node: node.getRole() == pyatspi.ROLE_PANEL and node.name == title)


def part(area, role, name):
    return pyatspi.findDescendant(area, lambda node: node.getRoleName() == role and node.name == name)


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def main():
    title = sys.argv[2] if len(sys.argv) > 2 else "Zephrakon Setup"
    area = wait_for(lambda: area_of(int(sys.argv[1]), title))
    if area is None:
        print("no setup window")
        return
    for node in area:
        line = node_line(node, STATES, [])
        level = dict(text.split(":", 1) for text in node.getAttributes() if ":" in text).get("level")
        print(line + (" level " + level if level else ""))
    if len(sys.argv) > 2:
        return
    accept = part(area, "check box", "I accept the terms of the licence agreement")
    action = accept.queryAction()
    print("accept actions " + ",".join(action.getName(i) for i in range(action.nActions)))
    action.doAction(0)
    install = part(area, "push button", "Install")
    print("install enabled" if wait_for(lambda: enabled(install)) else "install still disabled")
    print("accept checked" if accept.getState().contains(pyatspi.STATE_CHECKED) else "accept not checked")


main()
