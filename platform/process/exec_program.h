#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Replacing the running program with another one, for a front program (the shim) that has nothing
// left to do once the real program runs: exit codes, signals and Ctrl+C are then the program's own.
namespace zephrakon::platform {

// Executes `program` directly (no search) with `argv` (argv[0] first) and `environment` (name=value
// entries) in place of this process. Returns only on failure, with the errno of the exec.
[[nodiscard]] int exec_program(const std::filesystem::path& program, const std::vector<std::string>& argv,
                               const std::vector<std::string>& environment);

}  // namespace zephrakon::platform
