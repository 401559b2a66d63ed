# Reads the main window and its rename dialog as a screen reader does, through AT-SPI (pyatspi):
# the whole tree, the dialog's controls with their names, the tree again (three times) once the
# dialog has closed. Prints one line per finding; the C++ test compares the lines and counts the
# toolkit's warnings. It asks the test for steps by writing a word to a file that the test removes.
# argv: the test's pid, the commands file.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import ask, find_app, frame_named, node_line, waiter, walk  # noqa: E402

wait_for = waiter(60)
STATES = [("enabled", pyatspi.STATE_ENABLED), ("focusable", pyatspi.STATE_FOCUSABLE)]
READ = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_PANEL}


def main():
    pid, commands = int(sys.argv[1]), sys.argv[2]
    app = wait_for(lambda: find_app(pid))
    if app is None:
        print("no application for the test's pid")
        return
    walk(app, [])
    ask(commands, "rename", wait_for)
    dialog = wait_for(lambda: frame_named(app, "Rename shop"))
    if dialog is None:
        print("no rename dialog")
        return
    print("frame " + dialog.name)
    for node in walk(dialog, []):
        if node.getRole() in READ and (node.name or node.getState().contains(pyatspi.STATE_FOCUSABLE)):
            print("  " + node_line(node, STATES, []) + (" help " + node.description if node.description else ""))
    ask(commands, "close", wait_for)
    print("dialog gone: %s" % bool(wait_for(lambda: frame_named(app, "Rename shop") is None)))
    for _ in range(3):
        walk(app, [])
    print("read the tree again")


main()
