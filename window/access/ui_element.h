#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "window/shell/rect.h"

// One element of a window's element tree: what a screen reader is told about one part of the
// drawn screen. Plain values, copied and moved freely; UI thread only.
namespace zephrakon::window::access {

// What kind of control an element is. The numbers are fixed: trees compared across builds and
// the bridge's role table use them.
enum class ElementRole : std::uint8_t {
    pane = 0,
    group = 1,
    text = 2,
    button = 3,
    toggle_switch = 4,  // a two-state button
    hyperlink = 5,
    list = 6,
    list_item = 7,
    tab_list = 8,
    tab_item = 9,
    combo_box = 10,
    edit_line = 11,
    check_box = 12,
    radio_button = 13,
    progress_bar = 14,
};

// What the owning window acts on when the element is activated; its meaning belongs to the window
// that built the tree (the main window's hit target kinds, 1000 and 1001 for the toast's buttons).
struct ElementTarget {
    std::int32_t kind = 0;
    std::int32_t index = -1;
    std::string name;
    friend bool operator==(const ElementTarget&, const ElementTarget&) = default;
};

struct UiElement {
    std::string id;  // path-like, "top/new", "row/<name>/switch"; parts from data are not escaped
    ElementRole role = ElementRole::group;
    std::string name;         // accessible name, without direction controls
    std::string help;         // a longer description
    std::string value;        // value text of a combo box or an edit line
    std::string role_text;    // localized control type replacing the standard one ("toggle switch")
    std::string accelerator;  // shortcut text: "Ctrl+N", "F5", "Esc"
    window::Rect rect;        // client pixels of the owning window
    bool offscreen = false;   // lies outside the visible area
    bool enabled = true;      // accepts actions
    bool focusable = false;   // can take the keyboard focus
    bool invokable = false;   // offers invoke
    bool expandable = false;  // opens a menu or a list
    // An edit line that holds a secret: it is named by its label and exposes no value or text.
    bool masked = false;
    std::optional<bool> toggled;            // present: offers toggle; on or off
    std::optional<bool> selected;           // present: offers select; selected or not
    bool selection_required = false;        // a container of selectable children: one stays selected
    std::int32_t position_in_set = 0;       // 1-based among like siblings; 0 for none
    std::int32_t size_of_set = 0;           // number of like siblings; 0 for none
    std::int32_t heading_level = 0;         // 1 to 9; 0 for none
    std::optional<double> range_value;      // fraction 0 to 1 of a progress bar
    bool scroll_item = false;               // can be scrolled into view
    bool scrollable = false;                // offers scrolling
    double vertical_scroll_percent = -1.0;  // -1 when it can't scroll
    double vertical_view_size = 100.0;      // visible part of the content in percent
    ElementTarget target;
    // The control id of the window's real edit line that this element is: screen readers read the
    // line itself here. 0 for a drawn part.
    std::int32_t edit_control = 0;
    // Links, valid after ElementTree::link_children; -1 for none.
    std::int32_t parent = -1;
    std::int32_t first_child = -1;
    std::int32_t last_child = -1;
    std::int32_t next_sibling = -1;
    std::int32_t previous_sibling = -1;
};

}  // namespace zephrakon::window::access
