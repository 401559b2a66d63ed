#pragma once

#include "window/panel/shared_card.h"
#include "window/shell/canvas.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_fonts.h"

// Paints the Shared sites card in two passes (0 shapes, 1 texts).
namespace zephrakon::window {

struct SharedCardScene {
    const SharedCard* card = nullptr;
    const window::SharedCardState* state = nullptr;
    bool on = false;
    SharedHitKind hover = SharedHitKind::nothing;
    SharedHitKind focused = SharedHitKind::nothing;  // nothing while no ring shows
    const Palette* palette = nullptr;
    const UiFonts* fonts = nullptr;
    window::UiLanguage language = window::UiLanguage::english;
    int dpi = 96;
};

void paint_shared_card(Canvas& canvas, const SharedCardScene& scene, int pass);

}  // namespace zephrakon::window
