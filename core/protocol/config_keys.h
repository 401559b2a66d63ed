#pragma once

#include <string_view>

// Member names of config.json that the core itself reads and writes. The sections of other
// subsystems (php, mariadb, shared, defaults, web, apache) spell their own keys.
namespace zephrakon::core::protocol::config_keys {

inline constexpr std::string_view kProjectsDir = "projects_dir";
inline constexpr std::string_view kProjects = "projects";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kPath = "path";
inline constexpr std::string_view kOn = "on";
inline constexpr std::string_view kKeepRunning = "keep_running";
inline constexpr std::string_view kDatabaseName = "database_name";

}  // namespace zephrakon::core::protocol::config_keys
