# Reads a dialog as a screen reader does, through AT-SPI (pyatspi): its controls with their names
# and states, the folder chooser that its "Change…" button opens through the button's action, and
# the whole tree again after both have closed.
# Prints one line per finding; the C++ test compares the lines. It asks the test to close a dialog
# by writing a word to a file that the test removes once done.
# argv: the test's pid, the commands file.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import ask, find_app, frame_named, node_line, waiter, walk  # noqa: E402

wait_for = waiter(60)
STATES = [("enabled", pyatspi.STATE_ENABLED), ("focusable", pyatspi.STATE_FOCUSABLE),
          ("checked", pyatspi.STATE_CHECKED)]
READ = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
        pyatspi.ROLE_PANEL, pyatspi.ROLE_HEADING}
heard = []


def read_dialog(frame):
    print("frame " + frame.name)
    for node in walk(frame, []):
        if node.getRole() in READ and (node.name or node.getState().contains(pyatspi.STATE_FOCUSABLE)):
            line = node_line(node, STATES, heard)
            if node.description:
                line += " help " + node.description
            print("  " + line)


def press(frame, name):
    for node in walk(frame, []):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
            action = node.queryAction()
            action.doAction(0)
            return True
    return False


def main():
    pid, commands = int(sys.argv[1]), sys.argv[2]
    app = wait_for(lambda: find_app(pid))
    if app is None:
        print("no application for the test's pid")
        return
    dialog = wait_for(lambda: frame_named(app, "Move shop"))
    if dialog is None:
        print("no dialog dialog")
        return
    read_dialog(dialog)
    print("pressed Change: %s" % press(dialog, "Change…"))
    nested = wait_for(lambda: frame_named(app, "Choose a folder"))
    print("nested dialog shown while the action had returned: %s" % (nested is not None))
    ask(commands, "close-nested", wait_for)
    ask(commands, "close", wait_for)
    gone = wait_for(lambda: frame_named(app, "Move shop") is None)
    print("dialog gone: %s" % (gone is not None and gone))
    for _ in range(3):
        walk(app, [])
    owner = frame_named(app, "Projects")
    for node in walk(owner, []) if owner is not None else []:
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            print("owner: " + node_line(node, STATES, heard))
    print("read the tree again")


main()
