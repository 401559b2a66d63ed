# Reads a test window's drawn parts as a screen reader does, through AT-SPI (pyatspi), and acts
# on them. Prints one line per finding; the C++ test compares the lines. argv: the window's pid.
import os
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import find_app, waiter  # noqa: E402

wait_for = waiter(20)
STATES = [("focusable", pyatspi.STATE_FOCUSABLE), ("checked", pyatspi.STATE_CHECKED),
          ("selected", pyatspi.STATE_SELECTED), ("enabled", pyatspi.STATE_ENABLED),
          ("showing", pyatspi.STATE_SHOWING)]


def find_area(pid):
    app = find_app(pid)
    return app and pyatspi.findDescendant(app, lambda node: node.name == "Test area")


def describe(node):
    states = node.getState()
    shown = [name for name, state in STATES if states.contains(state)]
    return "%s %s [%s]" % (node.getRoleName(), node.name, " ".join(shown))


def child(area, name):
    return pyatspi.findDescendant(area, lambda node: node.name == name)


def main():
    pid = int(sys.argv[1])
    area = wait_for(lambda: find_area(pid))
    if area is None:
        print("no area")
        return
    for node in area:
        print(describe(node))
        for inner in node:
            print("  " + describe(inner))
    listbox = child(area, "Sites")
    print("selected %d" % listbox.querySelection().nSelectedChildren)
    listbox.querySelection().selectChild(1)
    beta = child(area, "beta")
    print("beta selected" if wait_for(lambda: beta.getState().contains(pyatspi.STATE_SELECTED))
          else "beta not selected")
    button = child(area, "Remove Wi-Fi")
    extents = button.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    print("button at %d %d %d %d" % (extents.x, extents.y, extents.width, extents.height))
    hit = area.queryComponent().getAccessibleAtPoint(extents.x + 5, extents.y + 5, pyatspi.WINDOW_COORDS)
    print("hit " + (hit.name if hit else "nothing"))
    print("button key " + button.queryAction().getKeyBinding(0))
    password = child(area, "Password")
    try:
        password.queryText()
        print("password text " + password.queryText().getText(0, -1))
    except NotImplementedError:
        print("password has no text")
    switch = child(area, "Wi-Fi")
    action = switch.queryAction()
    print("switch actions " + ",".join(action.getName(i) for i in range(action.nActions)))
    action.doAction([action.getName(i) for i in range(action.nActions)].index("toggle"))
    off = wait_for(lambda: not switch.getState().contains(pyatspi.STATE_CHECKED))
    print("switch toggled off" if off else "switch stayed on")

    removed = []
    defunct = []
    added = []
    pyatspi.Registry.registerEventListener(lambda event: added.append(describe(event.any_data)),
                                           "object:children-changed:add")
    pyatspi.Registry.registerEventListener(lambda event: removed.append(event.detail1),
                                           "object:children-changed:remove")
    pyatspi.Registry.registerEventListener(lambda event: defunct.append(event.detail1),
                                           "object:state-changed:defunct")
    button.queryAction().doAction(0)
    wait_for(lambda: removed and defunct and added)
    print("removed at %s, defunct %s" % (removed, bool(defunct)))
    print("added " + ", ".join(added))
    print("children now " + ",".join(node.name for node in area))
    try:
        print("switch still there: " + describe(switch))
    except GLib.GError:
        print("switch gone")

main()
