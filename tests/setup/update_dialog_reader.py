# Reads the update run's dialog once the run has ended on a failure, as a screen reader does
# (AT-SPI, pyatspi): prints the outcome and which buttons it offers, then presses Close with a
# real click at its place on the screen. Prints one line per finding; the C++ test compares them.
import os
import sys

import pyatspi
from gi.repository import Atspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_client import waiter  # noqa: E402

wait_for = waiter(120)
sys.stdout.reconfigure(line_buffering=True)
Atspi.set_timeout(2000, 15000)


def enabled_close():
    for app in pyatspi.Registry.getDesktop(0):
        try:
            close = app and pyatspi.findDescendant(
                app, lambda node: node.getRoleName() == "push button" and node.name == "Close" and
                node.getState().contains(pyatspi.STATE_ENABLED))
        except Exception:  # a program that has just ended
            continue
        if close is not None:
            return close
    return None


def main():
    close = wait_for(enabled_close)
    if close is None:
        print("no failed update")
        return
    dialog = close.parent
    for node in dialog:
        if node.name.startswith("The update didn't finish"):
            print(node.name)
        if node.getRoleName() == "push button" and node.getState().contains(pyatspi.STATE_SHOWING):
            print("button " + node.name)
    box = close.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, pyatspi.MOUSE_B1C)


main()
