#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"

// A copy of the window program in a new staging folder of the user's own, from which the update
// run and the removal run start: they then never run from the folder they replace or remove.
// Programs on Linux link only system libraries, so the program file alone is copied.
namespace zephrakon::platform {

// Copies `source` to `target`, which must not exist, and checks that both have the same size.
// Refused with "<target>: <reason>" or "<target>: the copy isn't the size of <source>".
[[nodiscard]] base::Result<void> copy_file_checked(const std::filesystem::path& source,
                                                   const std::filesystem::path& target);

// Clears earlier stages in `root`, makes a new one and copies `program` into it under its own
// name (mode 0700), with the shared libraries (".so") beside it. The staged program's path, or a
// refusal naming the path.
[[nodiscard]] base::Result<std::filesystem::path> stage_program_copy(const std::filesystem::path& program,
                                                                     const std::filesystem::path& root);

// stage_program_copy of the running program into the user's staging root.
[[nodiscard]] base::Result<std::filesystem::path> stage_own_program_copy();

}  // namespace zephrakon::platform
