#pragma once

#include <string>
#include <string_view>

#include "window/access/element_tree.h"

// An element tree as plain text, one element a line indented by its depth, so that a person can
// read what a screen reader is given: role, name, states, value and rectangle. No state.
namespace zephrakon::window::access {

// "toggle_switch", "list_item", ...
[[nodiscard]] std::string_view element_role_word(ElementRole role);

// Each line: two spaces per level, the role, the name in quotes, the states in brackets
// ("focused", "selected", "on" or "off", "disabled", "offscreen", "masked"), "= " and the value
// in quotes when there is one (never for a masked field), and the rectangle as
// "@ left,top widthxheight". Then the announcements, one a line ("say <id>: <text>").
[[nodiscard]] std::string element_tree_text(const ElementTree& tree);

}  // namespace zephrakon::window::access
