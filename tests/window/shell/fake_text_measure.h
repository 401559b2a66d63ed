/*
 * Gives layout tests text sizes that ignore the font and follow from the byte count, so expected
 * positions can be worked out by hand; the call count shows how often text was measured.
 */
#pragma once

#include <string>

#include "platform/ui/text_measure.h"

namespace zephrakon::test {

// Every byte is `advance` pixels wide and a line `line` high; wrapping breaks at spaces.
class FakeTextMeasure final : public platform::TextMeasure {
public:
    int advance = 7;
    int line = 17;
    int calls = 0;

    [[nodiscard]] int text_width(std::string_view text, const platform::FontSpec&, platform::TextReading) override
    {
        ++calls;
        return static_cast<int>(text.size()) * advance;
    }
    [[nodiscard]] int wrapped_height(std::string_view text, const platform::FontSpec&, int width,
                                     platform::TextReading) override
    {
        ++calls;
        int lines = 1;
        int used = 0;
        std::size_t start = 0;
        // The <= lets empty text pass once, and it still counts as one line.
        while (start <= text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string_view::npos)
                end = text.size();
            const int word = static_cast<int>(end - start) * advance;
            // The first word on a line is not wrapped, however wide. At width 30, "ab cd" needs 14
            // + 7 + 14 = 35 pixels, so it takes two lines and is 34 high.
            if (used > 0 && used + advance + word > width) {
                ++lines;
                used = word;
            } else {
                used += (used > 0 ? advance : 0) + word;
            }
            start = end + 1;
        }
        return lines * line;
    }
    [[nodiscard]] int line_height(const platform::FontSpec&) override { return line; }
};

}  // namespace zephrakon::test
