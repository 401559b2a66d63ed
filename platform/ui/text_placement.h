#pragma once

#include <cstdint>

namespace zephrakon::platform {

enum class TextWrap : std::uint8_t { single_line, word_wrap };
enum class TextHorizontal : std::uint8_t { left, centre, right };
enum class TextVertical : std::uint8_t { top, centre };
enum class TextReading : std::uint8_t { left_to_right, right_to_left };

// How a text sits in its rectangle. Text that doesn't fit ends in an ellipsis.
struct TextPlacement {
    TextWrap wrap = TextWrap::single_line;
    TextHorizontal horizontal = TextHorizontal::left;
    TextVertical vertical = TextVertical::top;
    TextReading reading = TextReading::left_to_right;
};

}  // namespace zephrakon::platform
