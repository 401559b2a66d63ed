#pragma once

#include <string_view>

#include <pango/pango.h>

#include "platform/ui/drawing_surface.h"

namespace zephrakon::platform {

// The one place where a FontSpec becomes a pango layout, so that drawing and measuring agree.
// The caller unrefs the layout.
[[nodiscard]] PangoLayout* make_text_layout(PangoContext* context, std::string_view text, const FontSpec& font,
                                            TextReading reading);

// Font options every context of ours shares (unhinted metrics), so a text measures the same
// width wherever it is drawn.
void set_text_options(PangoContext* context);

}  // namespace zephrakon::platform
