#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/app_config.h"

// What the folders of the www folder hold. Only reads the file system; safe on any thread.
namespace zephrakon::service {

enum class ProjectKind { php = 0, static_files = 1, node = 2, python = 3, empty = 4 };

// One folder of the www folder.
struct WwwFolder {
    std::string name;  // UTF-8
    ProjectKind kind = ProjectKind::empty;
    bool host = false;                 // the name can be a host label: <name>.localhost
    std::optional<std::string> clash;  // a registered project owns <name>.localhost
};

// The folders (links followed) of the www folder, not those whose name is empty or begins with
// '.', at most 1000, sorted by name byte for byte. An unlistable folder gives an empty list; a
// listing that fails midway keeps what it had.
[[nodiscard]] std::vector<WwwFolder> list_www_folders(const std::filesystem::path& www_folder,
                                                      const core::AppConfig& settings);

// The first rule that holds: index.php, a .php entry among the first 500 (exact case), index.html
// or index.htm, package.json, requirements.txt / pyproject.toml / manage.py, any entry at all.
[[nodiscard]] ProjectKind detect_project_kind(const std::filesystem::path& folder);

// "php", "static", "node", "python", "empty".
[[nodiscard]] std::string_view project_kind_name(ProjectKind kind);

}  // namespace zephrakon::service
