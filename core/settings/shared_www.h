#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "core/settings/app_config.h"

// Where the shared sites' www folder is when the settings don't say, and the folders a clean-up
// keeps as the www folder. Pure; nothing is created or looked at.
namespace zephrakon::core {

// The folder named www beside the default projects folder; none without a home folder.
[[nodiscard]] std::optional<std::filesystem::path> default_www_dir();

// The shared sites' folders a clean-up keeps when it can't tell which one is in use: the folder
// the "shared" settings name (their text as it stands, when it is UTF-8) and the default one.
[[nodiscard]] std::vector<std::filesystem::path> named_www_dirs(const AppConfig& config);

}  // namespace zephrakon::core
