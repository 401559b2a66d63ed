#pragma once

#include "cli/command_line.h"

// zeph shared: the shared sites shown and changed through the service (on or off, PHP version,
// web server, www folder, database series) and their database login. The service checks values.
namespace zephrakon::cli {

// The whole command line, "shared" first. 0 done; 1 no connection, a refusal or no answer; 2 usage,
// before any connection.
[[nodiscard]] int shared_command(const CommandLine& line, Console& console);

}  // namespace zephrakon::cli
