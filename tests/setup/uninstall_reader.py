# Reads Zephrakon's uninstall screens (the setup library's uninstall window in the window program)
# as a screen reader does, through AT-SPI (pyatspi), and clicks them as a user would: a real
# button press at the element's place on the screen, which the accessibility registry makes
# through the X server. Reads the choices, ticks Databases and presses Remove; or reads the
# removal run's result page (another process: the staged copy of the program) and presses Close.
# Prints one line per finding; the C++ test compares the lines.
import os
import sys

import pyatspi
from gi.repository import Atspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_client import node_line, waiter  # noqa: E402

wait_for = waiter(240)
sys.stdout.reconfigure(line_buffering=True)
# A program that is busy or has just ended answers nothing: ask it again soon rather than wait.
Atspi.set_timeout(2000, 15000)
STATES = [("focusable", pyatspi.STATE_FOCUSABLE), ("checked", pyatspi.STATE_CHECKED),
          ("enabled", pyatspi.STATE_ENABLED)]


def area_with(role, name):
    """The drawing area, in whichever program, that shows the element."""
    for app in pyatspi.Registry.getDesktop(0):
        try:
            shown = app and pyatspi.findDescendant(app, lambda node: node.getRoleName() == role and node.name == name)
            parent = shown and shown.parent
        except Exception:  # a program that has just ended
            continue
        if parent is not None and parent.getRole() == pyatspi.ROLE_PANEL:
            return parent
    return None


def part(area, role, name):
    return pyatspi.findDescendant(area, lambda node: node.getRoleName() == role and node.name == name)


def read(area):
    print("page:")
    for node in area:
        if node.name or node.getRoleName() == "progress bar":
            print("  " + node_line(node, STATES, []))


def click(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + min(12, box.width // 2), box.y + box.height // 2,
                                        pyatspi.MOUSE_B1C)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def choose():
    area = wait_for(lambda: area_with("push button", "Remove"))
    if area is None:
        print("no uninstall window")
        return
    # The sizes come from a thread of their own: the choices are read once both are in.
    wait_for(lambda: part(area, "check box", "Databases") and not any("…" in node.name for node in area))
    read(area)
    databases = part(area, "check box", "Databases")
    click(databases)
    print("databases ticked" if wait_for(lambda: checked(databases)) else "databases not ticked")
    click(part(area, "push button", "Remove"))
    shown = wait_for(lambda: part(area, "heading", "Removing Zephrakon"))
    print("removing" if shown else "not removing")


def close():
    result = wait_for(lambda: area_with("heading", "Zephrakon has been removed") or area_with("push button", "Close"))
    if result is None:
        print("no result page")
        return
    read(result)
    click(part(result, "push button", "Close"))
    print("closed" if wait_for(lambda: area_with("push button", "Close") is None) else "still open")


# "choose" on the window program's screens; "close" on the removal run's result page, from a
# reader of its own once the window program has ended.
choose() if sys.argv[1] == "choose" else close()
