# What the screen-reader test scripts share: pumping pyatspi's events and waiting on a condition
# with a deadline, and finding a program's accessible application by its process id.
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
