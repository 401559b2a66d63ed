#pragma once

#include <cstdint>
#include <string>

#include "window/access/element_tree.h"

// The window side of the automation core: what a window gives its providers (its current tree)
// and takes from them (actions to run later on its own loop). UI thread only.
namespace zephrakon::window::access {

// What a provider asks the window to do. The numbers are fixed.
enum class ElementAction : std::uint8_t {
    invoke = 0,
    toggle = 1,
    select = 2,
    expand = 3,
    focus = 4,
    scroll_into_view = 5,
    scroll_line_up = 6,
    scroll_line_down = 7,
    scroll_page_up = 8,
    scroll_page_down = 9,
};

class AccessSource {
public:
    virtual ~AccessSource() = default;

    // The window's current tree, rebuilt first when stale; null counts as a missing element.
    [[nodiscard]] virtual const ElementTree* element_tree() = 0;

    // Queues an action to run later from the window's own loop: never inside the caller's call,
    // so a client's request returns before any menu, dialog or page change starts.
    virtual void queue_action(const std::string& id, ElementAction action) = 0;

    // Asks the window to scroll an element to a vertical position in percent (0 to 100).
    virtual void set_scroll_percent(const std::string& id, double percent) = 0;

    // The window itself holds the desktop's keyboard focus.
    [[nodiscard]] virtual bool has_keyboard_focus() const = 0;

    // The window takes actions now: false while a modal dialog over it takes the clicks and keys
    // away, so that no client acts behind the dialog's back.
    [[nodiscard]] virtual bool takes_actions() const { return true; }
};

}  // namespace zephrakon::window::access
