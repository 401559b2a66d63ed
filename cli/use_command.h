#pragma once

#include "cli/command_line.h"

namespace zephrakon::cli {

// zeph use <php|node|python|mariadb> <version>, zeph use php <none|newest|auto>: writes one member
// of the zephrakon.json of the project that holds the current folder (else the nearest file
// upwards, else a new one here). Works without the service. 0 written, 1 the file can't be
// changed, 2 usage or not a version.
[[nodiscard]] int use_command(const CommandLine& line, Console& console);

}  // namespace zephrakon::cli
