#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"

// A short program run to its end within a time limit: probes of an installed program (php -v,
// nginx -t) and tools such as certutil. The program runs in a process group of its own, which goes
// with it when the limit passes.
namespace zephrakon::platform {

// What to run; read only.
struct TimedRun {
    std::filesystem::path program;                        // executed directly, no search
    std::vector<std::string> args;                        // after argv[0]
    std::chrono::milliseconds limit{0};                   // how long it may take
    std::optional<std::vector<std::string>> environment;  // NAME=value entries; none: the caller's own
    int stdin_fd = -1;                                    // the caller's descriptors, never closed here;
    int stdout_fd = -1;                                   // -1 for /dev/null
    int stderr_fd = -1;
};

// Runs the program in the caller's folder and waits up to its limit. Gives its exit code.
// Otherwise refused with "can't start <file name>", or with "<file name> didn't finish in time"
// and ETIMEDOUT as the cause (the program and its group are killed).
[[nodiscard]] base::Result<std::uint32_t> run_with_timeout(const TimedRun& run);

// The same for a program with no input or output, with the caller's environment or the given
// `environment` block.
[[nodiscard]] base::Result<std::uint32_t> run_with_timeout(const std::filesystem::path& program,
                                                           const std::vector<std::string>& args,
                                                           std::uint32_t timeout_ms,
                                                           const std::vector<std::string>* environment = nullptr);

}  // namespace zephrakon::platform
