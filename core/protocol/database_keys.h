#pragma once

#include <string_view>

// The database requests: databases.list, databases.login, shared.login and database.* (their
// parameters and answers), the server status entries and the refusal codes of the database side.
namespace zephrakon::core::protocol::database_keys {

// Server list and status entries.
inline constexpr std::string_view kServers = "servers";
inline constexpr std::string_view kSeries = "series";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kPort = "port";
inline constexpr std::string_view kState = "state";
inline constexpr std::string_view kProjects = "projects";
inline constexpr std::string_view kShared = "shared";
inline constexpr std::string_view kKeepRunning = "keep_running";
inline constexpr std::string_view kError = "error";

// Logins.
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kHost = "host";
inline constexpr std::string_view kDatabase = "database";
inline constexpr std::string_view kUser = "user";
inline constexpr std::string_view kPassword = "password";
inline constexpr std::string_view kPrefix = "prefix";
inline constexpr std::string_view kEnv = "env";
inline constexpr std::string_view kEnvStyle = "env_style";
inline constexpr std::string_view kEnvFile = "env_file";

// database.* requests.
inline constexpr std::string_view kAction = "action";
inline constexpr std::string_view kIni = "ini";
inline constexpr std::string_view kPath = "path";
inline constexpr std::string_view kServer = "server";
inline constexpr std::string_view kDatabases = "databases";
inline constexpr std::string_view kRestarting = "restarting";

}  // namespace zephrakon::core::protocol::database_keys
