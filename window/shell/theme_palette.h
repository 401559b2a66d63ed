#pragma once

#include <array>
#include <cstdint>

namespace zephrakon::ui {

// The 64 colours of a theme, 0xRRGGBB, indexed by entry number. The shell's own entries: 0 window
// background, 1 text, 2 secondary text and placeholders, 3 surface, 4 border, 6 hover fill,
// 18 idle scroll thumb, 32 scroll track, 50 error text, 55 error background, 56 error text and
// border. The project pages define the rest.
using Palette = std::array<std::uint32_t, 64>;

[[nodiscard]] const Palette& theme_palette(bool dark);

}  // namespace zephrakon::ui
