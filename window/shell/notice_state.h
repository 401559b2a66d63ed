#pragma once

#include <cstdint>
#include <string>

namespace zephrakon::window {

// The notice a window shows in its toast; the window keeps it (with its timer), the toast only
// shows it.
struct NoticeState {
    std::string text;         // empty: no notice
    std::uint8_t error = 0;   // 1 an error notice, other values plain
    std::uint8_t hold = 0;    // kept by the owner; the toast copies it
    std::string action_text;  // empty: no action button
    friend bool operator==(const NoticeState&, const NoticeState&) = default;
};

}  // namespace zephrakon::window
