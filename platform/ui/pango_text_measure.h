#pragma once

#include <memory>

#include "platform/ui/text_measure.h"

namespace zephrakon::platform {

// Measures with pango on the fonts of the system, the way CairoDrawing draws; needs no
// display. One thread at a time.
class PangoTextMeasure final : public TextMeasure {
public:
    PangoTextMeasure();
    PangoTextMeasure(const PangoTextMeasure&) = delete;
    PangoTextMeasure& operator=(const PangoTextMeasure&) = delete;
    ~PangoTextMeasure() override;

    [[nodiscard]] int text_width(std::string_view text, const FontSpec& font, TextReading reading) override;
    [[nodiscard]] int wrapped_height(std::string_view text, const FontSpec& font, int width,
                                     TextReading reading) override;
    [[nodiscard]] int line_height(const FontSpec& font) override;

private:
    struct Context;
    std::unique_ptr<Context> context_;  // the pango context every measure uses
};

}  // namespace zephrakon::platform
