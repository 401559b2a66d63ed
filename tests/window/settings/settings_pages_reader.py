# Reads two pages of the settings window as a screen reader does, through AT-SPI (pyatspi): for
# each page word given it asks the test to open that page with its data, waits for the page's
# group to carry the page's title, then prints the page's subtree (role, id unless made from the
# text, name, description, a choice box's value, states) and every real edit line of the window,
# by name, with the part it is read in. The C++ test compares the lines.
# argv: the window's pid, the commands file, then "word=Page title" for each page.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import ask, find_app, frame_named, waiter, walk  # noqa: E402

wait_for = waiter(90)
STATES = [("checked", pyatspi.STATE_CHECKED), ("selected", pyatspi.STATE_SELECTED),
          ("enabled", pyatspi.STATE_ENABLED), ("showing", pyatspi.STATE_SHOWING)]


def describe(node, depth):
    have = node.getState()
    shown = " ".join(name for name, state in STATES if have.contains(state))
    help_text = " | " + node.description if node.description else ""
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        text = node.queryText()
        help_text += " = " + text.getText(0, text.characterCount)
    # A painted text's id is made from the text itself: only the fixed ids are worth a look.
    ident = "" if node.accessibleId.startswith("page/text/") else " " + node.accessibleId
    print("%s%s%s: %s%s [%s]" % ("  " * depth, node.getRoleName(), ident, node.name, help_text, shown))
    for part in node:
        if part is not None:
            describe(part, depth + 1)


def lines_settled(page):
    """Whether each real edit line on the page that GTK shows is also on the screen already: the
    window maps a line a moment after it places it."""
    for node in walk(page, []):
        if node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT):
            have = node.getState()
            if have.contains(pyatspi.STATE_VISIBLE) and not have.contains(pyatspi.STATE_SHOWING):
                return False
    return True


def main():
    pid = int(sys.argv[1])
    commands = sys.argv[2]
    app = wait_for(lambda: find_app(pid))
    frame = wait_for(lambda: frame_named(app, "Zephrakon Settings"))
    for pair in sys.argv[3:]:
        word, title = pair.split("=", 1)
        ask(commands, word, wait_for)
        page = wait_for(lambda: next((n for n in walk(frame, []) if n.accessibleId == "page" and n.name == title
                                      and n.childCount > 2 and lines_settled(n)), None))
        print("page " + title)
        for part in page:
            if part is not None:
                describe(part, 1)
        for node in walk(frame, []):
            if node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT):
                print("edit line %s in %s" % (node.name, node.parent.accessibleId or node.parent.getRoleName()))


main()
