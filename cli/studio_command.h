#pragma once

#include "cli/command_line.h"

// zeph studio [project|folder]: opens a ZephCMS project in the ZephCMS Studio editor. Asks the
// service only to look a project name, or the current folder, up among the registered projects.
namespace zephrakon::cli {

// A word that is an existing folder (not a link) is the folder; another word is a registered
// project's name (the service is started for it); no word is the project holding the current
// folder, else the current folder itself. 0 opened; 1 not a ZephCMS project, the editor isn't
// installed or didn't start; 2 usage, or a word that is neither a project nor a folder.
[[nodiscard]] int studio_command(const CommandLine& line, Console& console);

}  // namespace zephrakon::cli
