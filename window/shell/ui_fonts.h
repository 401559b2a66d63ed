#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "window/shell/canvas.h"

namespace zephrakon::window {

// The window's fonts at its DPI. `icons` stays empty: no icon font exists on Linux, so
// painters draw their fallbacks.
struct UiFonts {
    Font semibold20;
    Font semibold24;
    Font semibold18;
    Font mono;
    Font regular14;
    Font semibold14;
    Font regular12;
    Font semibold12;
    Font regular13;
    Font semibold13;
    Font icons;
};

// Which letters the window's language is written in: Arabic script gets Noto's Arabic face first.
enum class FontScript : std::uint8_t { latin, arabic };

// Answers whether a font family is installed (platform::font_installed in the program).
using FontLookup = std::function<bool(std::string_view family)>;

// Fills all eleven fonts for `dpi`: heights MulDiv(size, dpi, 96) (mono 11.5 px, MulDiv(23,
// dpi, 192)), semibold as weight 600.
void make_fonts(UiFonts& fonts, std::int32_t dpi, FontScript script, const FontLookup& installed);

}  // namespace zephrakon::window
