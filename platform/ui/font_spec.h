#pragma once

#include <string>

namespace zephrakon::platform {

// A font as the window program asks for it: a family list in fontconfig's form ("Noto Sans,
// Noto Sans Arabic UI"), a character height in device pixels and a weight (400 regular, 600
// semibold). An empty family is no font: text then falls back to the desktop's own.
struct FontSpec {
    std::string family;
    int pixel_height = 0;  // the em height in pixels, as a GDI font's negative height
    int weight = 400;

    [[nodiscard]] bool valid() const { return !family.empty() && pixel_height > 0; }
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace zephrakon::platform
