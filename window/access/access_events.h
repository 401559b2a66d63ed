#pragma once

#include <cstdint>
#include <string>

// The events the automation core raises for a window, as the platform's bridge receives them.
// UI thread only.
namespace zephrakon::window::access {

enum class AccessEventKind : std::uint8_t {
    focus_changed,      // `id` took the keyboard focus; empty: no drawn element has it now
    name_changed,       // `text` is the new name
    toggle_changed,     // `on` is the new toggle state
    selection_changed,  // `on`: now selected
    value_changed,      // `text` is the new value
    enabled_changed,    // `on`: now enabled
    child_removed,      // `text` is the child's id, `index` its old position under `id`
    child_added,        // `text` is the child's id, `index` its new position under `id`
    announcement,       // `text` to read out, `on` for an important one, `activity` names its kind
};

struct AccessEvent {
    AccessEventKind kind = AccessEventKind::focus_changed;
    std::string id;  // the element; empty: the window's root
    std::string text;
    bool on = false;
    std::int32_t index = -1;
    std::int32_t runtime_number = 0;  // the element's number (0 for the root), stable while it stays
    std::string activity;             // "Zephrakon.step", "Zephrakon.Message"
    friend bool operator==(const AccessEvent&, const AccessEvent&) = default;
};

// Where the events go: the platform's bridge in the program, a recording sink in tests.
class AccessEvents {
public:
    virtual ~AccessEvents() = default;

    // Delivers one event at once, on the UI thread.
    virtual void raise(const AccessEvent& event) = 0;

    // A screen reader (or another client) listens: while none does, windows build no trees to
    // compare and raise nothing.
    [[nodiscard]] virtual bool clients_listening() const = 0;
};

}  // namespace zephrakon::window::access
