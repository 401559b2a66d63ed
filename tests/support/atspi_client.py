# What the screen-reader test scripts share: pumping pyatspi's events and waiting on a condition
# with a deadline, finding a program's accessible application by its process id, asking the C++
# test for a step through a commands file, and telling the direction controls among read texts.
import os
import time

import pyatspi
from gi.repository import GLib


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def waiter(seconds):
    """A wait_for(condition) that gives the condition's first true value, or None once the
    deadline, `seconds` from now, has passed."""
    deadline = time.monotonic() + seconds

    def wait_for(condition):
        while time.monotonic() < deadline:
            pump()
            found = condition()
            if found:
                return found
            time.sleep(0.02)
        return None

    return wait_for


def find_app(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def ask(commands, word, wait_for):
    """Writes the word for the test to act on and waits until the test has removed the file."""
    with open(commands + ".part", "w") as out:
        out.write(word + "\n")
    os.rename(commands + ".part", commands)
    return wait_for(lambda: not os.path.exists(commands))


# Direction controls that a screen reader would spell out.
MARKS = {0x200E, 0x200F, 0x061C, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069}


def direction_marks(texts):
    """The line naming the direction controls found in the texts ("none" when there are none)."""
    marked = sorted({"U+%04X" % ord(c) for text in texts if text for c in text if ord(c) in MARKS})
    return "direction marks: " + (", ".join(marked) if marked else "none")


def node_line(node, states, heard):
    """ "role name [state ...]" with those of the (name, state) pairs that the node has; its name
    and description go into `heard`."""
    have = node.getState()
    heard.extend([node.name, node.description])
    return "%s %s [%s]" % (node.getRoleName(), node.name, " ".join(n for n, state in states if have.contains(state)))


def shown(window):
    """Whether the window shows; false for one that closed while the client's list still held it."""
    try:
        return window is not None and window.getState().contains(pyatspi.STATE_SHOWING)
    except GLib.Error:
        return False


def frame_named(app, name):
    """The application's shown window of that name, or None."""
    for window in app:
        if shown(window) and window.name == name:
            return window
    return None


def walk(node, found):
    """Every node under `node` into `found`, each read (states, name) as a screen reader's review
    reads it."""
    for child in node:
        if child is None:
            continue
        child.getState()
        child.name
        found.append(child)
        walk(child, found)
    return found


def line_place(app, node):
    # Where a screen reader meets a line: its parent, the part read before it, how often it is met.
    parent = node.parent
    index = node.getIndexInParent()
    before = parent[index - 1].accessibleId if index > 0 else "nothing"
    met = pyatspi.findAllDescendants(app, lambda other: other.getRole() == node.getRole() and other.name == node.name)
    return "  at %s in %s after %s, met %d time(s)" % (node.accessibleId, parent.accessibleId or parent.getRoleName(),
                                                       before, len(met))
