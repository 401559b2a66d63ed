#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/image_surface.h"

namespace zephrakon::window {

// The icon drawn into a transparent size × size picture (premultiplied alpha, for menus), its
// pen 1.3 grid units wide but at least 1 px; `mirrored` flips it around the grid's upright
// centre line. Empty for a size of 0 or less.
[[nodiscard]] std::optional<platform::ImageSurface> make_icon_bitmap(std::uint8_t kind, std::int32_t size,
                                                                     std::uint32_t colour, bool mirrored);

// The pen width of an icon picture of `size` pixels.
[[nodiscard]] float icon_bitmap_pen(std::int32_t size);

}  // namespace zephrakon::window
