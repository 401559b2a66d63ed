# Reads the main window as a screen reader does, through AT-SPI (pyatspi): each project row with
# its parts, the focus as the arrow keys move it, a switch toggled through its action, a notice's
# announcement and the search line found by its label. Prints one line per finding; the C++ test
# compares the lines. It asks the test for key presses and a notice by writing a word to a file
# that the test removes once done.
# argv: the window's pid, the commands file, the project whose switch to toggle, the search label.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import ask, direction_marks, find_app, line_place, node_line, waiter  # noqa: E402

wait_for = waiter(90)
STATES = [("focused", pyatspi.STATE_FOCUSED), ("checked", pyatspi.STATE_CHECKED),
          ("selected", pyatspi.STATE_SELECTED), ("enabled", pyatspi.STATE_ENABLED),
          ("showing", pyatspi.STATE_SHOWING)]
heard = []  # every text read, checked for direction controls at the end


def describe(node):
    return node_line(node, STATES, heard)


def read_rows(listbox):
    for item in listbox:
        print(describe(item))
        if item.description:
            print("  help " + item.description)
        for part in item:
            print("  " + describe(part))


def follow_focus(commands, listbox):
    focused = []

    def on_focus(event):
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_LIST_ITEM:
            focused.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    ask(commands, "focus", wait_for)
    for count in (1, 2):
        ask(commands, "down", wait_for)
        wait_for(lambda: len(focused) >= count)
    for name in focused:
        print("focus event: " + name)
    now = [item.name for item in listbox if item.getState().contains(pyatspi.STATE_FOCUSED)]
    print("focused now: " + " | ".join(now))


def toggle(listbox, project):
    switch = None
    for item in listbox:
        for part in item:
            if part.getRole() == pyatspi.ROLE_TOGGLE_BUTTON and part.name == project:
                switch = part
    if switch is None:
        print("no switch for " + project)
        return
    action = switch.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("toggle"))
    off = wait_for(lambda: not switch.getState().contains(pyatspi.STATE_CHECKED))
    print("switch %s %s" % (project, "turned off" if off else "stayed on"))


def hear_notice(commands, area):
    said = []

    def on_child(event):
        if event.source == area and event.any_data is not None and \
                event.any_data.getRole() in (pyatspi.ROLE_NOTIFICATION, pyatspi.ROLE_ALERT):
            said.append("%s %s" % (event.any_data.getRoleName(), event.any_data.name))

    pyatspi.Registry.registerEventListener(on_child, "object:children-changed:add")
    ask(commands, "notice", wait_for)
    wait_for(lambda: said)
    heard.extend(said)
    print("announced " + (said[0] if said else "nothing"))


def main():
    pid, commands, project, search_label = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    app = wait_for(lambda: find_app(pid))
    listbox = app and wait_for(lambda: pyatspi.findDescendant(
        app, lambda node: node.getRole() == pyatspi.ROLE_LIST_BOX and node.childCount == 3))
    if listbox is None:
        print("no list")
        return
    area = listbox.parent
    # By id: the footer's counts and memory change while the test runs.
    print("area %s %s: %s" % (area.getRoleName(), area.name, ", ".join(node.accessibleId for node in area)))
    read_rows(listbox)
    follow_focus(commands, listbox)
    toggle(listbox, project)
    hear_notice(commands, area)
    search = pyatspi.findDescendant(
        app, lambda node: node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT) and node.name == search_label)
    print("search line " + ("found by its label" if search else "not found"))
    if search:
        print(line_place(app, search))
    print(direction_marks(heard))


main()
