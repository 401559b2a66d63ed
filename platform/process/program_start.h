#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Plain starts of a program for the cases that need no supervision: a detached start that outlives
// the caller, and a short check that is waited for. The program inherits the caller's environment;
// its standard input, output and error are /dev/null and it gets no other descriptor.
namespace zephrakon::platform {

// Starts `program` (executed directly, no search) with `args` after argv[0] in a session and
// process group of its own, in `working_dir` (the caller's folder when empty). The caller keeps
// no handle; the program is not waited for. On failure `error_number` is the errno of the start
// (an exec failure included) and the result false.
[[nodiscard]] bool start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                                  const std::filesystem::path& working_dir, int& error_number);

struct QuietRunResult {
    enum class Outcome { exited, not_started, timed_out } outcome = Outcome::not_started;
    std::uint32_t exit_code = 0;  // exited: the program's code, or 128 + the signal that ended it
    int error_number = 0;         // not_started: the errno of the start
};

// Runs `program` with `args` in the caller's folder and waits up to `limit` for it. When it
// doesn't end in time it is killed (SIGKILL), waited for up to 2 s more and reaped.
[[nodiscard]] QuietRunResult run_quietly(const std::filesystem::path& program, const std::vector<std::string>& args,
                                         std::chrono::milliseconds limit);

}  // namespace zephrakon::platform
