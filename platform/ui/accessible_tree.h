#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/native_window.h"

// What a custom-drawn window tells the desktop's screen readers: the window side describes its
// drawn parts through an AccessibleTree, and an AccessibleSurface puts them under the window's
// drawing area (ATK and AT-SPI on Linux) and sends the changes the window reports. UI thread only.
namespace zephrakon::platform {

enum class AccessibleRole : std::uint8_t {
    panel,
    grouping,
    label,
    heading,
    push_button,
    toggle_button,
    link,
    list,
    list_box,
    list_item,
    page_tab_list,
    page_tab,
    combo_box,
    entry,
    password_text,
    check_box,
    radio_button,
    progress_bar,
};

enum class AccessibleAction : std::uint8_t { click, toggle, expand };

// The states a window reports changes of.
enum class AccessibleState : std::uint8_t { checked, selected, enabled };

// One drawn part as a screen reader reads it now.
struct AccessibleNode {
    AccessibleRole role = AccessibleRole::panel;
    std::string name;  // never a secret: a masked field is named by its label
    std::string description;
    std::string role_text;    // the window's own word for the role, "" for the standard one
    std::string accelerator;  // the click's key binding, "Ctrl+N"
    PixelRect rect;           // client pixels of the drawing area
    bool enabled = true;
    bool focusable = false;
    bool focused = false;
    bool selectable = false;
    bool selected = false;
    bool checkable = false;
    bool checked = false;
    bool expandable = false;
    bool expanded = false;
    bool showing = true;  // false while scrolled out of view
    bool clickable = false;
    bool read_only = false;
    std::optional<std::string> text;    // read through a text interface; never for a masked field
    std::optional<double> range_value;  // 0 to 100, read only
    bool selection_container = false;   // its children can be selected through it
    std::int32_t position_in_set = 0;   // 0 for none
    std::int32_t size_of_set = 0;
    std::int32_t heading_level = 0;
    // Not a drawn part: the window's real edit line with this control id stands here, read as
    // the toolkit reads it. 0 for a drawn part.
    std::int32_t edit_control = 0;
};

// The window side: answers by element id ("" is the drawing area itself) from its current screen.
class AccessibleTree {
public:
    virtual ~AccessibleTree() = default;

    // Empty when the id is no longer on the screen.
    [[nodiscard]] virtual std::optional<AccessibleNode> node(std::string_view id) = 0;
    // The children's ids in order.
    [[nodiscard]] virtual std::vector<std::string> children(std::string_view id) = 0;
    // The parent's id ("" for a top-level part); empty when the id is gone.
    [[nodiscard]] virtual std::optional<std::string> parent(std::string_view id) = 0;
    // The part where the real edit line with this control id stands; empty when it stands nowhere
    // (the line is then read where the toolkit puts it).
    [[nodiscard]] virtual std::optional<std::string> edit_control_place(std::int32_t /*control_id*/)
    {
        return std::nullopt;
    }
    // The deepest part under a client point; empty for none.
    [[nodiscard]] virtual std::optional<std::string> at_point(int x, int y) = 0;
    // Each only queues the work on the window's own loop; false when refused.
    [[nodiscard]] virtual bool act(std::string_view id, AccessibleAction action) = 0;
    [[nodiscard]] virtual bool select(std::string_view id) = 0;
    [[nodiscard]] virtual bool focus(std::string_view id) = 0;
};

// The platform side over one window's drawing area. Made with the window, dropped before it;
// every object it handed out turns defunct when it goes.
class AccessibleSurface {
public:
    virtual ~AccessibleSurface() = default;

    // The surface for the window's drawing area; the tree must outlive it.
    [[nodiscard]] static std::unique_ptr<AccessibleSurface> create(NativeWindow& window, AccessibleTree& tree);

    // A screen reader has walked into the drawing area's parts: changes are worth sending.
    [[nodiscard]] virtual bool clients_listening() const = 0;

    virtual void focus_changed(std::string_view id) = 0;
    virtual void state_changed(std::string_view id, AccessibleState state, bool on) = 0;
    virtual void name_changed(std::string_view id) = 0;
    virtual void value_changed(std::string_view id) = 0;
    virtual void child_removed(std::string_view parent, std::int32_t index, std::string_view child) = 0;
    virtual void child_added(std::string_view parent, std::int32_t index, std::string_view child) = 0;
    // Reads out a text once (an important one interrupts).
    virtual void announce(std::string_view text, bool important) = 0;
};

}  // namespace zephrakon::platform
