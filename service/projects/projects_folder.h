#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app_config.h"

// The folder that new projects go into: the user's choice in config.json, else the default one.
namespace zephrakon::service {
using namespace core;

// {"projects_dir": the folder in use or null, "default_projects_dir": the default or null,
// "custom": whether the settings hold a choice}. Reads the environment only.
[[nodiscard]] nlohmann::json projects_dir_json(const AppConfig& settings);

// The form of the folder that is stored: an existing folder as the project-folder check gives it;
// a folder that doesn't exist yet as its nearest existing folder (checked) with the missing names
// appended. Nothing is created. No value with the reason in `error`.
[[nodiscard]] std::optional<std::filesystem::path> check_projects_folder(const std::filesystem::path& folder,
                                                                         std::string& error);

}  // namespace zephrakon::service
