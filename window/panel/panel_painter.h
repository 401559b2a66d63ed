#pragma once

#include <string>
#include <vector>

#include "window/panel/panel_input.h"
#include "window/panel/panel_layout.h"
#include "window/panel/php_tab.h"
#include "window/panel/php_tab_layout.h"
#include "window/shell/canvas.h"
#include "window/shell/scroll_bar.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_fonts.h"
#include "window/worker/snapshot.h"

// Paints the project panel from its layout in two passes (0 shapes, 1 texts), and the PHP tab
// inside it.
namespace zephrakon::window {

struct PanelScene {
    const PanelLayout* layout = nullptr;
    const PhpTabLayout* php_layout = nullptr;  // while the PHP tab is current and open
    const PhpTab* php = nullptr;
    const window::ProjectInfo* project = nullptr;
    const window::Snapshot* snapshot = nullptr;
    PanelTab current = PanelTab::general;
    PanelHit hover;
    PanelHit focused;  // kind nothing while no ring shows
    bool php_edit_focused = false;
    int php_focused_line = -1;  // the line whose edit line has the keyboard
    bool connected = false;
    bool folder_exists = true;
    bool keep_running = false;  // as the switch shows it
    bool removing = false;
    bool phpmyadmin_opening = false;
    bool phpmyadmin_installed = true;
    std::vector<std::string> version_labels;  // per cell
    std::vector<std::string> version_texts;   // the shown choice per cell
    std::string editor_name;
    std::string keep_text;
    std::string php_off_note;
    std::string phpmyadmin_busy;
    std::string download_text;
    std::uint64_t database_port = 0;  // 0: no server of the series runs
    const Palette* palette = nullptr;
    const ScrollBar* scroll_bar = nullptr;  // the viewport's; none paints no bar
    const UiFonts* fonts = nullptr;
    window::UiLanguage language = window::UiLanguage::english;
    int dpi = 96;
};

void paint_project_panel(Canvas& canvas, const PanelScene& scene, int pass);
void paint_php_tab(Canvas& canvas, const PanelScene& scene, int pass);

}  // namespace zephrakon::window
