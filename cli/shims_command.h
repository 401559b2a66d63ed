#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

// `zeph shims`: installs the runtime shims into the data folder's shims folder and puts that folder
// first on the user's Path, removes both again, or shows what each tool name runs from the current
// folder. It never talks to the service.
namespace zephrakon::cli {

// `words` is the whole command line from the command word on ("shims", then install or remove);
// `data_folder` the data folder (empty when none was found); `shim_program` the zephrakon-shim
// file beside the running program (empty when it can't be told). Results go to `out`, failures to
// `err`. Returns 0 done, 1 failed, 2 a usage error.
[[nodiscard]] int shims_command(const std::vector<std::string>& words,
                                const std::optional<std::filesystem::path>& data_folder,
                                const std::optional<std::filesystem::path>& shim_program, std::ostream& out,
                                std::ostream& err);

// The command table's row: the shim program is the zephrakon-shim file beside zeph.
[[nodiscard]] int shims_row(const CommandLine& line, Console& console);

// Renames whatever exists at `file` (file, folder or link, never followed) to its name plus
// `suffix`, or deletes it when that fails. Errors are ignored.
void remove_aside(const std::string& suffix, const std::filesystem::path& file);

// One note per tool name that a new terminal would run from another folder than the shims folder.
void print_path_order_note(const std::filesystem::path& shims_folder, std::ostream& out);

}  // namespace zephrakon::cli
