/*
 * Measures text by laying it out with make_text_layout and asking pango for the pixel size. One
 * context, created with the shared text options, serves all the calls; each call makes its own
 * layout and unrefs it before returning.
 */
#include "platform/ui/pango_text_measure.h"

#include <pango/pangocairo.h>

#include "platform/ui/pango_text.h"

namespace zephrakon::platform {

struct PangoTextMeasure::Context {
    PangoContext* pango = nullptr;
};

PangoTextMeasure::PangoTextMeasure()
    : context_(std::make_unique<Context>())
{
    // The default font map belongs to pango and isn't released here; the new context is ours, and
    // the destructor unrefs it.
    context_->pango = pango_font_map_create_context(pango_cairo_font_map_get_default());
    set_text_options(context_->pango);
}

PangoTextMeasure::~PangoTextMeasure()
{
    g_object_unref(context_->pango);
}

int PangoTextMeasure::text_width(std::string_view text, const FontSpec& font, TextReading reading)
{
    if (text.empty()) {
        return 0;
    }
    PangoLayout* layout = make_text_layout(context_->pango, text, font, reading);
    // Line breaks in the text don't start a new line, so the width is that of one line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    return width;
}

int PangoTextMeasure::wrapped_height(std::string_view text, const FontSpec& font, int width, TextReading reading)
{
    PangoLayout* layout = make_text_layout(context_->pango, text, font, reading);
    // Pango counts in 1/1024 pixel: a width of 200 is set as 204800.
    pango_layout_set_width(layout, width * PANGO_SCALE);
    // Breaks between words, and inside a word that is wider than the line by itself. An empty text
    // still has the height of one line.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    int measured_width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &measured_width, &height);
    g_object_unref(layout);
    return height;
}

int PangoTextMeasure::line_height(const FontSpec& font)
{
    PangoLayout* layout = make_text_layout(context_->pango, "Ag", font, TextReading::left_to_right);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    return height;
}

}  // namespace zephrakon::platform
