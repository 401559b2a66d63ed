#pragma once

#include <string>

#include "cli/command_line.h"

// zeph env: a project's database settings as .env lines, the password hidden unless asked, or
// merged into the project's .env file with --write.
namespace zephrakon::cli {

// The whole command line, "env" first. 0 shown or written; 1 failure; 2 usage, or the current
// folder lies in no project.
[[nodiscard]] int env_command(const CommandLine& line, Console& console);

// The value as `zeph env` shows it without --show: passwords (also inside a DATABASE_URL) hidden.
[[nodiscard]] std::string shown_env_value(const std::string& key, const std::string& value);

}  // namespace zephrakon::cli
