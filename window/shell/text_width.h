#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/text_measure.h"
#include "window/shell/canvas.h"

namespace zephrakon::window {

// The one-line width of `text` in pixels, as the canvas draws it; 0 for an empty text without
// asking the measure.
[[nodiscard]] std::int32_t text_width(platform::TextMeasure& measure, std::string_view text, const Font& font,
                                      bool right_to_left);

}  // namespace zephrakon::window
