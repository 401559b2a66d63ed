#pragma once

#include <string>
#include <vector>

#include "window/main/list_keys.h"
#include "window/main/list_state.h"
#include "window/main/main_hit_test.h"
#include "window/main/main_layout.h"
#include "window/panel/panel_shapes.h"
#include "window/shell/canvas.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_fonts.h"
#include "window/worker/snapshot.h"

// The main window's painters: the top bar, the project list and the status strip. Each runs once
// per pass over one canvas: pass 0 shapes, pass 1 texts.
namespace zephrakon::window {

struct MainScene {
    MainMetrics metrics;
    const window::Snapshot* snapshot = nullptr;
    const std::vector<RowLayout>* rows = nullptr;
    const ListMarks* marks = nullptr;
    Banner banner;
    HitTarget hover;
    ListFocus focus;
    bool has_focus = false;
    const Palette* palette = nullptr;
    const UiFonts* fonts = nullptr;
    window::UiLanguage language = window::UiLanguage::english;
    std::string search_text;
    HitKind top_focus = HitKind::nothing;  // the top bar's button with the keyboard
};

void paint_top_bar(Canvas& canvas, const MainScene& scene, int pass);
void paint_list(Canvas& canvas, const MainScene& scene, int pass);
void paint_status_strip(Canvas& canvas, const MainScene& scene, int pass, platform::TextMeasure& measure);
// The gear drawn from strokes (there is no icon font).
void paint_settings_icon(Canvas& canvas, const Rect& rect, std::uint32_t colour, int dpi, int pass);

}  // namespace zephrakon::window
