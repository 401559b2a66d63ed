#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/settings/app_config.h"

// The operations that change the project list of an AppConfig in memory, and the look-ups they
// use. They neither read nor write config.json: the project registry loads, changes and saves
// under its own lock. On every refusal the list is unchanged and the refusal holds the message; the
// caller adds the refusal code.
namespace zephrakon::core {

// Adding is refused once the list holds this many projects.
inline constexpr std::size_t MaxProjects = 500;

// The name phpMyAdmin's own site uses (phpmyadmin.localhost).
inline constexpr std::string_view PhpMyAdminName = "phpmyadmin";

// The first project of that name (byte for byte), or none.
[[nodiscard]] Project* find_project(std::vector<Project>& projects, std::string_view name);
[[nodiscard]] const Project* find_project(const std::vector<Project>& projects, std::string_view name);

// The first project not named `except` (an empty `except` skips none) whose effective database
// name is `database`, or none.
[[nodiscard]] const Project* find_project_by_database(const std::vector<Project>& projects, std::string_view database,
                                                      std::string_view except);

// Checks the folder, the limit, that the folder isn't registered, then the name (made from the
// folder's name when `name` is empty) and appends the project, off, with no database name of its
// own. Returns a copy of it.
[[nodiscard]] base::Result<Project> add_project_to_config(AppConfig& config, const std::filesystem::path& folder,
                                                          std::string_view name);

// Renames a project, keeping its database under its old name; the folder is not moved here.
// Returns the renamed project inside `config` (never null), or the refusal.
[[nodiscard]] base::Result<Project*> rename_project(AppConfig& config, std::string_view old_name,
                                                    std::string_view new_name);

// Removes the first project of that name, keeping the others' order; false when there is none.
[[nodiscard]] bool remove_project_from_config(AppConfig& config, std::string_view name);

}  // namespace zephrakon::core
