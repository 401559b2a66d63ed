/*
 * Walks the linked tree depth first and writes a line per element, a parent before its children,
 * then the announcements. It starts at first_top and follows first_child and next_sibling, so a
 * tree whose links were not built yields no element lines.
 */
#include "window/access/element_tree_text.h"

#include <array>
#include <vector>

#include "window/access/announcement.h"

namespace zephrakon::window::access {
namespace {

std::string states_text(const ElementTree& tree, const UiElement& element)
{
    std::vector<std::string_view> states;
    // Without the first test, elements with no id would count as focused while focused_id is
    // empty.
    if (!element.id.empty() && element.id == tree.focused_id)
        states.emplace_back("focused");
    if (element.selected.value_or(false))
        states.emplace_back("selected");
    if (element.toggled)
        states.emplace_back(*element.toggled ? "on" : "off");
    if (!element.enabled)
        states.emplace_back("disabled");
    if (element.offscreen)
        states.emplace_back("offscreen");
    if (element.masked)
        states.emplace_back("masked");
    std::string text;
    // The first state opens the bracket and the rest follow a space: focused and on give "
    // [focused on]"; with no states the text stays empty.
    for (const std::string_view state : states)
        text += (text.empty() ? " [" : " ") + std::string(state);
    return text.empty() ? text : text + "]";
}

std::string element_line(const ElementTree& tree, const UiElement& element, int depth)
{
    std::string line(static_cast<std::size_t>(2 * depth), ' ');
    line += element_role_word(element.role);
    line += " \"" + element.name + "\"";
    line += states_text(tree, element);
    // The value of a masked element stays out even if the element carries one.
    if (!element.masked && !element.value.empty())
        line += " = \"" + element.value + "\"";
    if (!element.help.empty())
        line += " help \"" + element.help + "\"";
    const window::Rect& r = element.rect;
    line += " @ " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width()) + "x" +
        std::to_string(r.height());
    return line + "\n";
}

void append_element(std::string& text, const ElementTree& tree, std::int32_t index, int depth)
{
    // The loop takes siblings and the recursion children, so the call depth grows with nesting,
    // not with the length of a list. element_at turns the -1 link into null, which ends the chain.
    for (const UiElement* element = element_at(tree, index); element != nullptr;
         element = element_at(tree, element->next_sibling)) {
        text += element_line(tree, *element, depth);
        append_element(text, tree, element->first_child, depth + 1);
    }
}

}  // namespace

std::string_view element_role_word(ElementRole role)
{
    // Indexed by the role's number, so the order must follow ElementRole: 7 is "list_item".
    static constexpr std::array<std::string_view, 15> words{
        "pane",     "group",    "text",      "button",    "toggle_switch", "hyperlink",    "list",        "list_item",
        "tab_list", "tab_item", "combo_box", "edit_line", "check_box",     "radio_button", "progress_bar"};
    const auto at = static_cast<std::size_t>(role);
    return at < words.size() ? words[at] : std::string_view("unknown");
}

std::string element_tree_text(const ElementTree& tree)
{
    std::string text;
    append_element(text, tree, tree.first_top(), 0);
    for (const Announcement& said : tree.announcements)
        text += "say " + said.id + ": " + said.text + "\n";
    return text;
}

}  // namespace zephrakon::window::access
