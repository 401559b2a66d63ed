/*
 * Turns a font description and text into a pango layout, and sets the font options of a context. A
 * context should get its options before layouts are made on it; each layout then takes its reading
 * direction from the context.
 */
#include "platform/ui/pango_text.h"

#include <string>

#include <pango/pangocairo.h>

namespace zephrakon::platform {

// The base direction belongs to the context, not to the layout, so it is set on each call. A
// layout still in use from an earlier call on the same context would follow the new direction.
PangoLayout* make_text_layout(PangoContext* context, std::string_view text, const FontSpec& font, TextReading reading)
{
    // The paragraph reads the way the caller says, never guessed from the first letter: an
    // address in an Arabic window stays left to right.
    pango_context_set_base_dir(context,
                               reading == TextReading::right_to_left ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_auto_dir(layout, FALSE);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.valid() ? font.family.c_str() : "Sans");
    // An absolute size is in pixels times PANGO_SCALE and ignores the screen's dpi: the fallback
    // of 12 pixels is passed as 12 * 1024 = 12288.
    pango_font_description_set_absolute_size(description, (font.valid() ? font.pixel_height : 12) * PANGO_SCALE);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(font.weight));
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // The length is passed because a string_view need not end in a zero byte.
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
}

void set_text_options(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

}  // namespace zephrakon::platform
