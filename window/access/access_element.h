#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/access/access_answer.h"
#include "window/access/access_bridge.h"
#include "window/shell/rect.h"

// One element of a window as a client sees it: a bridge and an element id, nothing more. Every
// call looks the element up again in the window's current tree, so a client always reads the
// current screen and an element that went answers element_not_available. Calls that would change
// something only queue an action on the window. Made and dropped freely; UI thread only (other
// threads get element_not_available).
namespace zephrakon::window::access {

// The numbers are the control types and properties clients know.
enum class ControlType : std::int32_t {
    button = 50000,
    check_box = 50002,
    combo_box = 50003,
    edit = 50004,
    hyperlink = 50005,
    list_item = 50007,
    list = 50008,
    progress_bar = 50012,
    radio_button = 50013,
    tab = 50018,
    tab_item = 50019,
    text = 50020,
    group = 50026,
    pane = 50033,
};

enum class AccessProperty : std::int32_t {
    control_type = 30003,
    localized_control_type = 30004,
    name = 30005,
    accelerator_key = 30006,
    has_keyboard_focus = 30008,
    is_keyboard_focusable = 30009,
    is_enabled = 30010,
    automation_id = 30011,
    help_text = 30013,
    is_password = 30019,
    is_offscreen = 30022,
    provider_description = 30107,
    position_in_set = 30152,
    size_of_set = 30153,
    heading_level = 30173,
};

enum class AccessPattern : std::int32_t {
    invoke = 10000,
    selection = 10001,
    value = 10002,
    range_value = 10003,
    scroll = 10004,
    expand_collapse = 10005,
    selection_item = 10010,
    toggle = 10015,
    scroll_item = 10017,
};

enum class NavigateDirection : std::uint8_t { parent, next_sibling, previous_sibling, first_child, last_child };

enum class ScrollAmount : std::uint8_t {
    large_decrement = 0,
    small_decrement = 1,
    no_amount = 2,
    large_increment = 3,
    small_increment = 4,
};

// The states a platform's bridge reports, read from the element and the window's focus.
struct ElementStates {
    bool enabled = false;
    bool focusable = false;
    bool focused = false;
    bool selectable = false;
    bool selected = false;
    bool checkable = false;
    bool checked = false;
    bool expandable = false;
    bool expanded = false;  // menus open as popups of their own: never expanded in place
    bool offscreen = false;
    bool masked = false;
    friend bool operator==(const ElementStates&, const ElementStates&) = default;
};

[[nodiscard]] ControlType control_type_of(ElementRole role);

class AccessElement;

// Where a navigation leads: nowhere, the window's root, or an element.
struct NavigationTarget {
    bool root = false;
    std::shared_ptr<AccessElement> element;
};

class AccessElement {
public:
    AccessElement(std::shared_ptr<AccessBridge> bridge, std::string id);

    [[nodiscard]] const std::string& id() const { return id_; }

    // Empty for a property not listed, a listed text that is empty or a number that isn't positive.
    [[nodiscard]] AccessAnswer<AccessValue> property(AccessProperty property) const;
    [[nodiscard]] AccessAnswer<bool> has_pattern(AccessPattern pattern) const;
    [[nodiscard]] AccessAnswer<ElementStates> states() const;
    [[nodiscard]] AccessAnswer<NavigationTarget> navigate(NavigateDirection direction) const;
    // Client pixels of the window; the platform's bridge maps them to the screen. Zero when empty.
    [[nodiscard]] AccessAnswer<window::Rect> bounding_rectangle() const;
    // {3, the bridge's number for the id}.
    [[nodiscard]] AccessAnswer<std::array<std::int32_t, 2>> runtime_id() const;
    // Queues focus for a focusable element; ok either way.
    [[nodiscard]] AccessStatus set_focus() const;
    // What a text interface reads: an edit line's or combo box's value, any other element's name;
    // nothing for a masked field.
    [[nodiscard]] AccessAnswer<std::string> text() const;

    // Acting calls: element_not_enabled for a disabled element, unsupported for one without the
    // pattern; invoke, toggle and expand also refuse an offscreen one (element_offscreen). Each
    // only queues the action.
    [[nodiscard]] AccessStatus invoke() const;
    [[nodiscard]] AccessStatus toggle() const;
    [[nodiscard]] AccessStatus select() const;
    [[nodiscard]] AccessStatus expand() const;
    [[nodiscard]] AccessStatus remove_from_selection() const { return AccessStatus::unsupported; }
    [[nodiscard]] AccessStatus collapse() const { return AccessStatus::ok; }
    [[nodiscard]] AccessAnswer<bool> toggle_on() const;
    [[nodiscard]] AccessAnswer<bool> is_selected() const;
    [[nodiscard]] AccessAnswer<std::shared_ptr<AccessElement>> selection_container() const;
    // A selection container that always keeps one child selected (a tab list).
    [[nodiscard]] AccessAnswer<bool> is_selection_required() const;
    [[nodiscard]] AccessAnswer<std::vector<std::shared_ptr<AccessElement>>> selection() const;
    // Empty for a masked field.
    [[nodiscard]] AccessAnswer<std::string> value() const;
    [[nodiscard]] AccessStatus set_value(const std::string&) const { return AccessStatus::unsupported; }
    // 0 to 100; 0 without a range.
    [[nodiscard]] AccessAnswer<double> range_value() const;

    // Scrolling is not refused for a disabled element: the window decides.
    [[nodiscard]] AccessStatus scroll_into_view() const;
    [[nodiscard]] AccessStatus scroll(ScrollAmount horizontal, ScrollAmount vertical) const;
    // Each -1 (no scroll) or 0 to 100.
    [[nodiscard]] AccessStatus set_scroll_percent(double horizontal, double vertical) const;
    [[nodiscard]] AccessAnswer<double> vertical_scroll_percent() const;
    [[nodiscard]] AccessAnswer<double> vertical_view_size() const;
    [[nodiscard]] AccessAnswer<bool> vertically_scrollable() const;

private:
    struct Found {
        const ElementTree* tree = nullptr;
        const UiElement* element = nullptr;
    };
    // The checks every reading call makes; element_not_available when one fails.
    [[nodiscard]] AccessAnswer<Found> find() const;
    [[nodiscard]] std::shared_ptr<AccessElement> make(std::int32_t index, const ElementTree& tree) const;
    [[nodiscard]] AccessStatus act(AccessPattern pattern, ElementAction action, bool refuse_offscreen) const;
    [[nodiscard]] bool focused(const ElementTree& tree, const UiElement& element) const;

    std::shared_ptr<AccessBridge> bridge_;  // shared with the window and every other provider
    std::string id_;                        // the element this object stands for
};

// Whether the element offers the pattern; a Selection when a child carries a selection state.
[[nodiscard]] bool element_has_pattern(const ElementTree& tree, const UiElement& element, AccessPattern pattern);

}  // namespace zephrakon::window::access
