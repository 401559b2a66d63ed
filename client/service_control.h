#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// Starting zephrakond when its channel doesn't exist, and stopping it on request. Both block the
// calling thread up to their time limits and take no lock.
namespace zephrakon::client {

enum class EnsureOutcome {
    started,          // the service was started and answers
    already_running,  // it answered already
};

// Makes sure the service of `instance` runs. It is started only when nothing listens under its
// name: a channel that exists but can't be used (another user's, a refused opening, one that
// stays busy) is refused with that text and starts nothing. The program is zephrakond beside the
// running program; it is then looked for every 100 ms for up to `time_limit_ms` (0: not at all).
// Refusals: "zephrakond wasn't found next to this program", "can't start zephrakond: <reason>",
// "zephrakond was started but didn't answer" (it is left running), and as root (which the service
// refuses) "Zephrakon doesn't run as root (its web servers couldn't read the data folder); start it
// as your own user, without sudo".
[[nodiscard]] base::Result<EnsureOutcome> ensure_service(std::string_view instance, std::uint32_t time_limit_ms);

// Asks the service of `instance` for its process id, sends "quit" and waits until its channel is
// gone and its process has ended, all within `time_limit_ms` counted from the call. Succeeds when
// it has gone, or nothing ran. Refusals: the channel's own text, "the service didn't accept the
// request to quit", "the service is still running".
[[nodiscard]] base::Result<void> stop_service(std::string_view instance, std::uint32_t time_limit_ms);

// Starts a program of ours detached from the caller (a session of its own, no terminal, no
// descriptor of ours) in the program's own folder. Refused with "can't start <file name>: <reason>"
// (the system's text for the failure, its errno as cause).
[[nodiscard]] base::Result<void> start_program(const std::filesystem::path& program,
                                               const std::vector<std::string>& args);

// Starts a program the user asked for, detached like start_program, in `working_folder` (the
// program's folder when empty). Only an executable regular file is started; otherwise "only a
// program can be started". A failed start gives "can't start <file name>: <reason>".
[[nodiscard]] base::Result<void> start_exe(const std::filesystem::path& program, const std::vector<std::string>& args,
                                           const std::filesystem::path& working_folder);

}  // namespace zephrakon::client
