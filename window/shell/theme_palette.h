#pragma once

#include <array>
#include <cstdint>

namespace zephrakon::window {

// The 64 colours of a theme, 0xRRGGBB, indexed by role number; each painter names the roles it
// uses (0 window background, 1 text, 2 secondary text, 3 card, 34 to 51 the state chips, ...).
using Palette = std::array<std::uint32_t, 64>;

[[nodiscard]] const Palette& theme_palette(bool dark);

}  // namespace zephrakon::window
