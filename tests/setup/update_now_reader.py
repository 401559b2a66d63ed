# Presses Update now in the update bar of the Zephrakon window it is given, through the button's
# action as a screen reader user does. With "installer" it then waits for the update run's dialog
# to fail, prints its outcome and buttons, presses "Open the installer", reads that the setup
# wizard opened, asks the test to look (through the commands file) and cancels the wizard. Prints
# one line per finding; the C++ test compares them. argv: the window's pid, "now" or "installer",
# the commands file.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_client import ask, find_app, waiter  # noqa: E402

wait_for = waiter(240)
sys.stdout.reconfigure(line_buffering=True)


def by_id(app, wanted):
    return pyatspi.findDescendant(app, lambda node: node.accessibleId == wanted)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("click") if "click" in names else 0)


def anywhere(condition):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            found = app and pyatspi.findDescendant(app, condition)
        except Exception:  # a program that has just ended
            continue
        if found is not None:
            return found
    return None


def offered_button(name):
    return anywhere(lambda node: node.getRoleName() == "push button" and node.name == name and
                    node.getState().contains(pyatspi.STATE_SHOWING) and
                    node.getState().contains(pyatspi.STATE_ENABLED))


def setup_wizard():
    return anywhere(lambda node: node.getRole() == pyatspi.ROLE_PANEL and node.name == "Zephrakon Setup")


def read_failure():
    opener = wait_for(lambda: offered_button("Open the installer"))
    if opener is None:
        print("no failed update with the installer offered")
        return
    for node in opener.parent:
        if node.name.startswith("The update didn't finish"):
            print(node.name.split("\n")[0])
        if node.getRoleName() == "push button" and node.getState().contains(pyatspi.STATE_SHOWING):
            print("button " + node.name)
    press(opener)
    wizard = wait_for(setup_wizard)
    if wizard is None:
        print("no setup wizard")
        return
    print("setup wizard: " + ", ".join(node.name for node in wizard if node.getRoleName() == "push button"))
    ask(sys.argv[3], "wizard", wait_for)
    cancel = pyatspi.findDescendant(wizard, lambda node: node.getRoleName() == "push button" and node.name == "Cancel")
    press(cancel)
    print("setup wizard " + ("closed" if wait_for(lambda: setup_wizard() is None) else "still open"))


def main():
    app = wait_for(lambda: find_app(int(sys.argv[1])))
    if app is None:
        print("no window")
        return
    now = wait_for(lambda: by_id(app, "update/now"))
    if now is None:
        print("no Update now")
        return
    print("bar: " + by_id(app, "update").name)
    press(now)
    if sys.argv[2] == "installer":
        read_failure()


main()
