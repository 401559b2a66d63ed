# Reads a test window with real edit lines as a screen reader does, through AT-SPI (pyatspi): the
# whole window's tree (role, name, accessible id, a line's parent), before and after the window
# takes the line's place out of its card. The C++ test compares the lines. argv: the window's pid.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import find_app, frame_named, waiter, walk  # noqa: E402

wait_for = waiter(20)
LINES = (pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT)


def print_tree(node, depth):
    for part in node:
        if part is None:
            continue
        ident = " " + part.accessibleId if part.accessibleId else ""
        print("%s%s%s: %s" % ("  " * depth, part.getRoleName(), ident, part.name))
        print_tree(part, depth + 1)


def print_lines(frame):
    for node in walk(frame, []):
        if node.getRole() in LINES:
            parent = node.parent
            where = parent.name or parent.getRoleName()
            print("line %s in %s, index %d" % (node.name, where, node.getIndexInParent()))


def main():
    pid = int(sys.argv[1])
    frame = wait_for(lambda: frame_named(find_app(pid), "Lines") if find_app(pid) else None)
    if frame is None:
        print("no window")
        return
    print_tree(frame, 0)
    print_lines(frame)
    card = pyatspi.findDescendant(frame, lambda node: node.getRole() == pyatspi.ROLE_GROUPING)
    drop = pyatspi.findDescendant(frame, lambda node: node.name == "Drop")
    drop.queryAction().doAction(0)
    wait_for(lambda: card.childCount == 2)
    print("after drop")
    print_tree(frame, 0)
    print_lines(frame)


main()
