/*
 * Turns the caller's direction flag into the platform's reading direction and leaves the measuring
 * to the given measure.
 */
#include "window/shell/text_width.h"

namespace zephrakon::window {

std::int32_t text_width(platform::TextMeasure& measure, std::string_view text, const Font& font, bool right_to_left)
{
    if (text.empty()) {
        return 0;
    }
    return measure.text_width(
        text, font, right_to_left ? platform::TextReading::right_to_left : platform::TextReading::left_to_right);
}

}  // namespace zephrakon::window
