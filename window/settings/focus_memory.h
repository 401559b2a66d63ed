#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the keyboard focus goes when a relayout changes the items: it stays on its element, or
// moves to the nearest earlier one that is still there; when the element it lost comes back
// while the focus still rests where it was moved to, the focus returns to it. Pure.
namespace zephrakon::window {

struct FocusMemory {
    std::vector<std::string> ids;  // the element ids of the last layout, in focus order
    std::uint8_t page = 0;
    std::string lost;      // the element the focus had before it went away
    std::string stand_in;  // where the focus went meanwhile
};

// The focus index into `ids` for the focus at `focus` in the last layout; -1 for none.
[[nodiscard]] std::int32_t keep_focus(FocusMemory& memory, std::vector<std::string> ids, std::uint8_t page,
                                      std::int32_t focus);

}  // namespace zephrakon::window
