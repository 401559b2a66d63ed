# Reads the new-project wizard as a screen reader does, through AT-SPI (pyatspi): the test opens
# it with Ctrl+N; the script reads the steps and the template cards with the chosen one, chooses
# a card through its action, reads the name step: the name field, the folder and the buttons, and
# cancels through the Cancel button's action.
# Prints one line per finding; the C++ test compares the lines. It asks the test for the key press
# by writing a word to a file that the test removes once done.
# argv: the window's pid, the commands file, the id of the template card to choose.
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from atspi_client import ask, direction_marks, find_app, line_place, node_line, waiter  # noqa: E402

wait_for = waiter(90)
STATES = [("focusable", pyatspi.STATE_FOCUSABLE), ("selected", pyatspi.STATE_SELECTED),
          ("enabled", pyatspi.STATE_ENABLED), ("editable", pyatspi.STATE_EDITABLE),
          ("showing", pyatspi.STATE_SHOWING)]
heard = []  # every text read, checked for direction controls at the end


def describe(node):
    line = node_line(node, STATES, heard)
    if node.description:
        line += " help " + node.description
    return line


def text_of(node):
    try:
        text = node.queryText()
        heard.append(text.getText(0, text.characterCount))
        return heard[-1]
    except NotImplementedError:
        return None


def by_id(root, wanted):
    return pyatspi.findDescendant(root, lambda node: node.accessibleId == wanted)


def place_in_set(node):
    pairs = dict(text.split(":", 1) for text in node.getAttributes() if ":" in text)
    return " %s of %s" % (pairs["posinset"], pairs["setsize"]) if "posinset" in pairs and "setsize" in pairs else ""


def read_list(title, listbox):
    print("%s %s %s:" % (title, listbox.getRoleName(), listbox.name))
    for item in listbox:
        print("  %s %s%s" % (item.accessibleId, describe(item), place_in_set(item)))


def read_cards(wizard):
    cards = wait_for(lambda: by_id(wizard, "wizard/cards"))
    if cards is None:
        print("no cards")
        return None
    read_list("cards", cards)
    chosen = [item.accessibleId for item in cards if item.getState().contains(pyatspi.STATE_SELECTED)]
    print("chosen: " + " | ".join(chosen))
    return cards


def choose(wizard, card_id):
    card = by_id(wizard, card_id)
    if card is None:
        print("no card " + card_id)
        return False
    action = card.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    print("card actions " + ",".join(names))
    action.doAction(0)
    return wait_for(lambda: by_id(wizard, "wizard/folder")) is not None


def name_field(app):
    return pyatspi.findDescendant(
        app, lambda node: node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT) and node.name == "Name")


def showing(node):
    return node if node is not None and node.getState().contains(pyatspi.STATE_SHOWING) else None


def read_name_step(app, wizard):
    print("title " + describe(by_id(wizard, "wizard/title")))
    read_list("steps", by_id(wizard, "wizard/steps"))
    folder = by_id(wizard, "wizard/folder")
    print("folder " + describe(folder))
    print("  text " + str(text_of(folder)))
    # The line is a real entry that GTK maps a moment after the step's elements appear, so wait
    # for it to show before reading it (and read it as it is if it never does).
    name = wait_for(lambda: showing(name_field(app))) or name_field(app)
    if name is None:
        print("no name field")
    else:
        print("name field " + describe(name))
        print(line_place(app, name))
        print("  text " + str(text_of(name)))
    print("cards gone" if by_id(wizard, "wizard/cards") is None else "cards still there")
    read_buttons(wizard)


def read_buttons(wizard):
    for node in wizard:
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            key = node.queryAction().getKeyBinding(0)
            print("%s %s%s" % (node.accessibleId, describe(node), " key " + key if key else ""))


def main():
    pid, commands, card_id = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    app = wait_for(lambda: find_app(pid))
    area = app and wait_for(lambda: by_id(app, "top/new"))
    if area is None:
        print("no window")
        return
    ask(commands, "new", wait_for)
    wizard = wait_for(lambda: by_id(app, "wizard"))
    if wizard is None:
        print("no wizard")
        return
    print("wizard %s %s" % (wizard.getRoleName(), wizard.name))
    print("list gone" if by_id(app, "list") is None else "list still there")
    read_list("steps", wait_for(lambda: by_id(wizard, "wizard/steps")))
    print("title " + describe(by_id(wizard, "wizard/title")))
    if read_cards(wizard) is None:
        return
    read_buttons(wizard)
    if not choose(wizard, card_id):
        print("the name step didn't come")
        return
    read_name_step(app, wizard)
    by_id(wizard, "wizard/cancel").queryAction().doAction(0)
    closed = wait_for(lambda: by_id(app, "wizard") is None and by_id(app, "list") is not None)
    print("cancelled: " + ("the list is back" if closed else "the wizard stayed"))
    print(direction_marks(heard))


main()
