#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/text_measure.h"
#include "window/panel/panel_tabs.h"
#include "window/projects/project_info.h"
#include "window/shell/rect.h"
#include "window/shell/ui_fonts.h"
#include "window/shell/ui_language.h"

// Where the project panel and everything on its tabs lie: a card beside the project list (or over
// it in a narrow window) with the project's name, its address, a close button, the tab row and
// the current tab's content scrolled under it. Client pixels of a left-to-right layout; the
// canvas mirrors them in a right-to-left window.
namespace zephrakon::window {

// The open row's buttons.
enum class OpenKind : std::uint8_t { browser = 0, folder = 1, terminal = 2, editor = 3, studio = 4, download = 5 };

// The window around the panel.
struct PanelFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t dpi = 96;
    std::int32_t header_height = 0;  // what lies above the list and the panel
};

// From a client width of 860 (scaled) the panel stands beside the list.
[[nodiscard]] bool is_wide(const PanelFrame& frame);
[[nodiscard]] Rect panel_rect(const PanelFrame& frame);

// What the layout reads of the project and the window; texts already in the UI language.
struct PanelSource {
    const window::ProjectInfo* project = nullptr;  // none: no layout
    std::vector<PanelTab> tabs;                    // as project_panel_tabs gives them
    PanelTab current = PanelTab::general;
    std::int32_t scroll = 0;
    std::string download_text;  // the download button's text; empty when nothing is missing
    bool studio = false;        // the project opens in ZephCMS Studio
    std::size_t version_rows = 0;
    std::string php_off_note;
    std::vector<std::string> remove_texts;      // the remove button's texts: it is as wide as the widest
    std::string copy_text;                      // "Copy .env lines"
    std::string database_user;                  // the line under the database's title
    std::vector<std::string> phpmyadmin_texts;  // the phpMyAdmin button's texts: as wide as the widest
    bool phpmyadmin_installed = true;
    std::string phpmyadmin_note;  // "Download phpMyAdmin in Settings → Runtimes", shown when it isn't installed
    std::vector<std::string> tab_titles;  // one per shown tab
};

struct PanelLayout {
    std::string name;  // the project the layout was made for; empty: no layout
    Rect panel;
    Rect close;
    Rect title;
    Rect address_line;
    Rect link;  // the address, when it is a local one
    Rect tab_strip;
    std::vector<std::pair<Rect, PanelTab>> tabs;
    Rect viewport;
    std::int32_t content_height = 0;
    // General.
    Rect folder_heading;
    Rect folder_path;
    std::vector<std::pair<Rect, OpenKind>> open_buttons;
    Rect versions_heading;
    std::vector<std::pair<Rect, Rect>> version_cells;  // label, value box
    Rect php_note;
    Rect saved_in;
    Rect keep_title;
    Rect keep_description;
    Rect keep_switch;
    Rect remove_button;
    // Database.
    Rect database_card;
    Rect database_title;
    Rect database_user;
    Rect copy_button;
    Rect phpmyadmin_button;
    Rect phpmyadmin_note;
    // Log.
    Rect log_box;
};

[[nodiscard]] PanelLayout compute_panel_layout(const PanelFrame& frame, const PanelSource& source,
                                               platform::TextMeasure& measure, const UiFonts& fonts,
                                               bool right_to_left);

}  // namespace zephrakon::window
