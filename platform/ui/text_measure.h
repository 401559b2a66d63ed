#pragma once

#include <string_view>

#include "platform/ui/drawing_surface.h"
#include "platform/ui/font_spec.h"

namespace zephrakon::platform {

// Measures shaped text the way a drawing surface draws it. Layouts take one in place of a
// device context, so they can be computed (and tested) without a window.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;

    // The width in pixels of `text` on one line; 0 for an empty text.
    [[nodiscard]] virtual int text_width(std::string_view text, const FontSpec& font, TextReading reading) = 0;
    // The height in pixels of `text` wrapped at word breaks into `width` pixels.
    [[nodiscard]] virtual int wrapped_height(std::string_view text, const FontSpec& font, int width,
                                             TextReading reading) = 0;
    // The height of one line of the font.
    [[nodiscard]] virtual int line_height(const FontSpec& font) = 0;
};

}  // namespace zephrakon::platform
