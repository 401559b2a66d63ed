#pragma once

#include <ostream>

#include "cli/command_line.h"

// The usage text and the version line of zeph.
namespace zephrakon::cli {

// Writes the usage text: the version line, the usage line and one line per command.
std::ostream& print_usage(std::ostream& out);

// help, --help, -h and no command at all: the usage on standard output; 0.
[[nodiscard]] int help_command(const CommandLine& line, Console& console);

// version, --version: "Zephrakon 0.1.0" on standard output; 0.
[[nodiscard]] int version_command(const CommandLine& line, Console& console);

}  // namespace zephrakon::cli
