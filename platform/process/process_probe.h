#pragma once

#include <chrono>
#include <filesystem>

// Looks at processes this program didn't start itself (nginx's master found through its pid file).
namespace zephrakon::platform {

// True when process `pid` exists and runs the file `program` (the same file, by device and inode
// of /proc/<pid>/exe, not by name). Any failure answers false.
[[nodiscard]] bool process_runs_program(int pid, const std::filesystem::path& program);

// Waits up to `timeout` for process `pid` to end; true when it ended, or can't be watched at all
// (it no longer exists).
[[nodiscard]] bool wait_for_pid_exit(int pid, std::chrono::milliseconds timeout);

}  // namespace zephrakon::platform
