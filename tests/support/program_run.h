#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zephrakon::test {

// What a finished program left: its exit code (128 + the signal after one) and its two streams.
struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args`, the test's environment without any ZEPHRAKON_ variable plus `env`,
// in the test's folder, and waits for it (up to a minute; then it is killed and exit_code stays
// -1). Throws std::runtime_error when it can't start.
[[nodiscard]] ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                                     const std::vector<std::pair<std::string, std::string>>& env);

}  // namespace zephrakon::test
