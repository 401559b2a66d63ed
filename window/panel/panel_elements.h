#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "window/access/element_tree.h"
#include "window/panel/panel_layout.h"
#include "window/panel/panel_versions.h"
#include "window/panel/php_tab.h"
#include "window/panel/php_tab_layout.h"
#include "window/worker/snapshot.h"

// The project panel in the main window's element tree: its frame (title, address or folder,
// close, tabs, page) and the items of the current tab, the PHP tab's through php_elements. The
// ids are those of the panel's hit targets: "panel/<name>/" and the part.
namespace zephrakon::window {

struct PanelElementSource {
    const window::ProjectInfo* project = nullptr;
    const PanelLayout* layout = nullptr;
    const PhpTabLayout* php_layout = nullptr;  // while the PHP tab is current and open
    const PhpTab* php = nullptr;
    PanelTab current = PanelTab::general;
    bool connected = false;
    bool busy = false;  // a rename, removal or backup is on its way
    bool removing = false;
    bool folder_exists = true;
    bool phpmyadmin_installed = true;
    bool phpmyadmin_opening = false;
    std::string phpmyadmin_busy;
    std::uint64_t database_port = 0;
    std::vector<std::string> open_texts;  // per open button
    const std::vector<VersionRow>* rows = nullptr;
    std::vector<std::size_t> shown_choices;  // per row
    bool keep_running = false;
    std::int32_t idle_minutes = 0;
    std::string php_off_note;
    const window::ProjectLog* log = nullptr;
    window::UiLanguage language = window::UiLanguage::english;
    std::int32_t dpi = 96;
};

// An element of that id and role with every other field at its default.
[[nodiscard]] window::access::UiElement plain_element(std::string id, window::access::ElementRole role);

// "panel/<name>/" and the part.
[[nodiscard]] std::string panel_part_id(const std::string& name, std::string_view part);

void panel_elements(window::access::ElementTree& tree, const PanelElementSource& source);

// The PHP tab's page under `page`, each clipped to `visible`.
void php_elements(window::access::ElementTree& tree, std::int32_t page, const Rect& visible,
                  const PanelElementSource& source);

}  // namespace zephrakon::window
