#pragma once

#include <string_view>

// The refusal codes of the database requests, the logins and the MariaDB settings, beside
// bad_params, busy, not_installed and the registry's own.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view DatabaseFailed = "database_failed";  // a client tool or the server failed
inline constexpr std::string_view DatabaseOff = "database_off";        // the series' server isn't offered
inline constexpr std::string_view NoPassword = "no_password";          // root's password isn't stored yet
inline constexpr std::string_view Cancelled = "cancelled";             // a dump or import was cancelled
inline constexpr std::string_view Removing = "removing";               // the project is being removed or renamed
inline constexpr std::string_view NoDatabase = "no_database";          // the project has no database
inline constexpr std::string_view SecretFailed = "secret_failed";      // a password couldn't be kept
inline constexpr std::string_view ReservedName = "reserved_name";      // a name MariaDB or shared sites keep
inline constexpr std::string_view SharedOff = "shared_off";            // shared sites are off
inline constexpr std::string_view DatabaseShared = "database_shared";  // the database is the shared sites'
inline constexpr std::string_view PortTaken = "port_taken";            // the public port is taken

}  // namespace zephrakon::core::protocol::codes
