#pragma once

#include <filesystem>

#include "core/settings/app_config.h"

namespace zephrakon::test {

// The data folder's config.json as it is on disk; a test failure and empty settings when it can't
// be read.
[[nodiscard]] core::AppConfig saved_config(const std::filesystem::path& data_folder);

}  // namespace zephrakon::test
