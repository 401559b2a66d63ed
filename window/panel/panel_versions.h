#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "window/projects/project_info.h"
#include "window/projects/reply_records.h"
#include "window/shell/ui_language.h"

// The General tab's version menus of a project: PHP, the database, the web server, Node.js and
// Python, each listing what is installed, and which entry the project's file has chosen.
// FIXME: the new-project wizard's version menus build the same rows from templates; once both
// stand, one builder should serve both.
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

[[nodiscard]] std::vector<VersionRow> project_version_rows(const window::ProjectInfo& project,
                                                           const window::RuntimeInfo& installed,
                                                           window::UiLanguage language);

// The entry shown: the first whose value matches a pending choice, else the row's own.
[[nodiscard]] std::size_t shown_choice(const VersionRow& row, const std::optional<std::optional<std::string>>& pending);

}  // namespace zephrakon::window
