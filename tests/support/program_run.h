#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/process/child_process.h"

namespace zephrakon::test {

// What a finished program left: its exit code (128 + the signal after one) and its two streams.
struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Starts `program` with `args`, the test's environment without any ZEPHRAKON_ variable plus `env`,
// in the test's folder, its output into the two descriptors (-1: /dev/null); the process group
// ends with the handle. Throws std::runtime_error when it can't
// start.
[[nodiscard]] std::unique_ptr<platform::ChildProcess> start_program(
    const std::filesystem::path& program, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& env, int stdout_fd = -1, int stderr_fd = -1);

// Runs `program` with `args`, the test's environment without any ZEPHRAKON_ variable plus `env`,
// in the test's folder, and waits for it (up to `limit`; then it is killed and exit_code stays
// -1). Throws std::runtime_error when it can't start.
[[nodiscard]] ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                                     const std::vector<std::pair<std::string, std::string>>& env,
                                     std::chrono::milliseconds limit = std::chrono::minutes(1));

}  // namespace zephrakon::test
