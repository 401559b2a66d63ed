#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "window/projects/project_info.h"
#include "window/projects/runtime_info.h"
#include "window/projects/shared_sites_info.h"
#include "window/shell/ui_language.h"

// The version menus of a project (the panel's General tab) and of the shared sites: PHP, the
// database, the web server, Node.js and Python, each listing the installed series, and which entry
// the project's file has chosen. Pure; UI thread.
namespace zephrakon::window {

struct VersionChoice {
    std::string label;
    std::optional<std::string> value;  // none: the service decides (sent as null)
    friend bool operator==(const VersionChoice&, const VersionChoice&) = default;
};

struct VersionRow {
    std::string key;  // what projects.use is sent
    std::string label;
    std::vector<VersionChoice> choices;
    std::size_t chosen = 0;  // past the end: nothing is chosen
    bool implicit = false;   // PHP: the project names no version, the service chooses
    friend bool operator==(const VersionRow&, const VersionRow&) = default;
};

// The menus of a project as its wants have them. `panel` builds the project panel's: PHP offers
// None and "newest" first, and a project that names no PHP shows what the service would choose
// (`implicit`). Otherwise PHP's first entry leaves the choice to the service. Python has a menu
// only when it is wanted or installed.
[[nodiscard]] std::vector<VersionRow> new_project_versions(const window::ProjectInfo& project,
                                                           const window::RuntimeInfo& installed,
                                                           window::UiLanguage language, bool panel);

// The project panel's menus.
[[nodiscard]] std::vector<VersionRow> project_version_rows(const window::ProjectInfo& project,
                                                           const window::RuntimeInfo& installed,
                                                           window::UiLanguage language);

// The Shared sites page's menus: PHP, the database and the web server.
[[nodiscard]] std::vector<VersionRow> shared_version_menus(const window::SharedSitesInfo& shared,
                                                           const window::RuntimeInfo& installed,
                                                           window::UiLanguage language);

// The entry shown: the first whose value matches the choice still waiting for its reply (none:
// nothing waits), else the row's own.
[[nodiscard]] std::size_t shown_choice(const VersionRow& row, const std::optional<std::string>* pending);

}  // namespace zephrakon::window
