#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "window/projects/project_info.h"
#include "window/shell/ui_language.h"
#include "window/shell/ui_text_id.h"

// Which tabs a project's panel offers, the fallback when the wanted one is missing, and the gap
// beside each tab's title. Pure functions.
namespace zephrakon::window {

enum class PanelTab : std::uint8_t { general = 0, php = 1, database = 2, log = 3 };

// General always; PHP unless the project's file turns PHP off, and only when the project has or
// wants a PHP version or is no static site wanting Node.js or Python; Database when it has or
// wants one; Log always.
[[nodiscard]] std::vector<PanelTab> project_panel_tabs(const window::ProjectInfo& project);

// `tab` when `tabs` holds it, else General.
[[nodiscard]] PanelTab tab_if_present(const std::vector<PanelTab>& tabs, PanelTab tab);

// The tab row as it is drawn: `tabs`, with `current` put before the last entry when the project
// no longer offers it (Log stays last).
[[nodiscard]] std::vector<PanelTab> shown_panel_tabs(std::vector<PanelTab> tabs, PanelTab current);

// The gap on each side of a title: the free width over twice the count, at most `upper` and at
// least `lower`; `upper` for no widths.
[[nodiscard]] std::int32_t fit_width(const std::vector<std::int32_t>& widths, std::int32_t total, std::int32_t upper,
                                     std::int32_t lower);

[[nodiscard]] window::UiTextId panel_tab_text(PanelTab tab);

// The Database tab's line under its title: "127.0.0.1:<port> · user <name>", without the port
// when it is 0.
[[nodiscard]] std::string database_user_text(const window::ProjectInfo& project, std::uint64_t port,
                                             window::UiLanguage language);

// What the phpMyAdmin button says while a sign-on is under way: "Starting MariaDB <series>…" while
// the series' server isn't running, else "Opening phpMyAdmin…" (also without a series).
[[nodiscard]] std::string phpmyadmin_busy_text(std::string_view series, std::string_view state,
                                               window::UiLanguage language);
// Every text the phpMyAdmin button can show for the series, so that it can be as wide as the widest
// and keep its width while the text changes.
[[nodiscard]] std::vector<std::string> phpmyadmin_button_texts(std::string_view series, window::UiLanguage language);

}  // namespace zephrakon::window
