#pragma once

#include <string>
#include <vector>

#include "window/firstrun/first_run_page.h"
#include "window/shell/canvas.h"
#include "window/shell/scroll_bar.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_fonts.h"

// Paints the first-run page into the rectangles of its last layout, in the window's two passes:
// pass 0 the shapes, pass 1 the texts. UI thread.
namespace zephrakon::window {

struct FirstRunScene {
    const FirstRunPage* page = nullptr;
    const std::vector<DownloadRow>* rows = nullptr;  // the page's download states
    const Palette* palette = nullptr;
    const UiFonts* fonts = nullptr;
    std::int32_t dpi = 96;
    FirstRunTarget hover;
    bool focus_shown = false;               // the window has the keyboard focus and shows its cues
    int language_choice = 0;                // as stored
    std::string folder;                     // the projects folder shown
    const ScrollBar* scroll_bar = nullptr;  // the view's; none paints no bar
};

void paint_first_run(Canvas& canvas, const FirstRunScene& scene, int pass);

}  // namespace zephrakon::window
