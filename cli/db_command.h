#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"

// zeph db: one line per MariaDB server of the service (version, address, state, who uses it).
namespace zephrakon::cli {

// The whole command line, "db" first. 0 listed (or nothing in use); 1 no connection, a refusal or
// no answer.
[[nodiscard]] int db_command(const CommandLine& line, Console& console);

// The lines of a databases.list result.
void print_database_servers(const nlohmann::json& result, std::ostream& out);

}  // namespace zephrakon::cli
