#pragma once

#include <string_view>

// Members of a project's status entry, of the project list, of the projects-folder description
// and of the runtime defaults.
namespace zephrakon::core::protocol::registry_keys {

inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kPath = "path";
inline constexpr std::string_view kOn = "on";
inline constexpr std::string_view kKeepRunning = "keep_running";
inline constexpr std::string_view kState = "state";
inline constexpr std::string_view kMissing = "missing";
inline constexpr std::string_view kDatabaseName = "database_name";
inline constexpr std::string_view kPhp = "php";
inline constexpr std::string_view kWeb = "web";
inline constexpr std::string_view kStatic = "static";
inline constexpr std::string_view kPhpFiles = "php_files";
inline constexpr std::string_view kPython = "python";
inline constexpr std::string_view kNode = "node";
inline constexpr std::string_view kProblem = "problem";
inline constexpr std::string_view kDatabase = "database";
inline constexpr std::string_view kWants = "wants";
inline constexpr std::string_view kExtensions = "extensions";
inline constexpr std::string_view kPhpIni = "php_ini";

inline constexpr std::string_view kOldName = "old_name";
inline constexpr std::string_view kOldPath = "old_path";
inline constexpr std::string_view kOldDatabaseName = "old_database_name";

inline constexpr std::string_view kProjects = "projects";
inline constexpr std::string_view kProjectsDir = "projects_dir";
inline constexpr std::string_view kDefaultProjectsDir = "default_projects_dir";
inline constexpr std::string_view kCustom = "custom";
inline constexpr std::string_view kDataDir = "data_dir";
// What folders.get adds: the data folder's size walk and whether new work is under way.
inline constexpr std::string_view kDataBytes = "data_bytes";
inline constexpr std::string_view kDataComplete = "data_complete";
inline constexpr std::string_view kInstalling = "installing";

// The `defaults` section of config.json and the runtimes it names.
inline constexpr std::string_view kDefaults = "defaults";
inline constexpr std::string_view kMariadb = "mariadb";

}  // namespace zephrakon::core::protocol::registry_keys
