#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/project_wants.h"
#include "window/shell/ui_language.h"

// The project list as the window keeps it, read from a projects.list result. Readers never fail:
// a missing or mistyped member gives the field's default.
namespace zephrakon::window {

enum class ProjectState : std::uint8_t {
    running = 0,
    sleeping = 1,
    starting = 2,
    off = 3,
    needs_download = 4,
    problem = 5,
    on = 6,  // turned on, with no server reported running or asleep: shown as "On", counted as neither
};

// What the project's own file asks for.
using ProjectWants = client::ProjectWants;

struct ProjectInfo {
    std::string name;
    bool on = false;
    bool keep_running = false;
    ProjectState state = ProjectState::off;
    std::string address;  // only while running, sleeping or starting
    std::string detail;   // the row's second line
    std::vector<std::string> chips;
    std::string path;
    std::string php;
    std::string node;
    std::string python;
    std::string database;
    std::string database_name;
    std::optional<ProjectWants> wants;
    std::vector<std::string> missing;
    bool static_site = false;
    bool php_files = false;
};

// In a right-to-left language the text wrapped by force_ltr; unchanged in English.
[[nodiscard]] std::string embed_ltr(std::string_view text, UiLanguage language);

// The non-empty texts of an array member, in order; empty when it is no array.
[[nodiscard]] std::vector<std::string> json_text_list(const nlohmann::json& object, std::string_view key);

[[nodiscard]] ProjectInfo read_project_detail(const nlohmann::json& entry, UiLanguage language);

// The "projects" array in order, without entries that have no name.
[[nodiscard]] std::vector<ProjectInfo> read_projects_list(const nlohmann::json& result, UiLanguage language);

// "mariadb-11.4" is "MariaDB 11.4"; mysql MySQL, postgres/postgresql PostgreSQL, other kinds as written.
[[nodiscard]] std::string database_kind_name(std::string_view database);

}  // namespace zephrakon::window
