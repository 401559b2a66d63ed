#pragma once

#include <string_view>

// Which of two version texts is the newer.
namespace zephrakon::window {

// True when version text a is newer than b, comparing runs of digits one part at a time.
[[nodiscard]] bool version_newer(std::string_view a, std::string_view b);

}  // namespace zephrakon::window
