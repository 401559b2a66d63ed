#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app_config.h"

// The status entries of the registered projects, as the project requests answer them.
namespace zephrakon::service {
using namespace core;

// Every project's entry, built from the settings and the runtimes installed in the data folder as
// they are now; loads each project's folder.
[[nodiscard]] nlohmann::json project_entries(const AppConfig& settings, const std::filesystem::path& data_folder);

// The entry of that project, or an empty object.
[[nodiscard]] nlohmann::json project_entry(const AppConfig& settings, const std::filesystem::path& data_folder,
                                           std::string_view name);

}  // namespace zephrakon::service
