#pragma once

#include "cli/command_line.h"

// zeph php: the PHP settings of a series (two numbers such as 8.5) or of one project, shown and
// changed through the service, which checks every name and value itself.
namespace zephrakon::cli {

// The whole command line, "php" first. 0 shown or changed; 1 no connection, a refusal, no answer
// or no such project; 2 usage, before any connection.
[[nodiscard]] int php_command(const CommandLine& line, Console& console);

}  // namespace zephrakon::cli
