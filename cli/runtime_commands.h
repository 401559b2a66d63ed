#pragma once

#include "cli/command_line.h"

// The zeph commands that list, install and remove runtimes, all through the service. Each gets the
// whole word list, the command word first, and gives the exit code.
namespace zephrakon::cli {

// zeph runtimes [--refresh]: what is installed, then what the runtime list offers; 1 without a list.
[[nodiscard]] int runtimes_command(const CommandLine& line, Console& console);
// zeph install <name> [version]: follows the install job on one progress line; Ctrl+C (from the
// request that starts the job on) sends one cancel, and a cancelled install ends with 130.
[[nodiscard]] int install_command(const CommandLine& line, Console& console);
// zeph uninstall <name> <version>
[[nodiscard]] int uninstall_command(const CommandLine& line, Console& console);

}  // namespace zephrakon::cli
