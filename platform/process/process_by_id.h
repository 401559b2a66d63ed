#pragma once

#include <chrono>
#include <cstdint>

#include "platform/fs/file_descriptor.h"

// A process this program did not start itself, known only by its id (the service's pid from a
// status reply). A pidfd pins the process, so a wait never sees a later process that got the same
// id.
namespace zephrakon::platform {

// A process opened by id for waiting only. Empty when the id was 0 or no such process could be
// opened. Move-only; the pidfd closes with it. It never reaps the process: whoever started it does.
class ProcessHandle {
public:
    ProcessHandle() = default;
    ProcessHandle(std::uint32_t pid, FileDescriptor pidfd)
        : pid_(pid)
        , pidfd_(std::move(pidfd))
    {
    }

    [[nodiscard]] std::uint32_t pid() const { return pid_; }
    [[nodiscard]] bool has_process() const { return pidfd_.valid(); }
    [[nodiscard]] const FileDescriptor& pidfd() const { return pidfd_; }

private:
    std::uint32_t pid_ = 0;  // the id asked for, also when nothing could be opened
    FileDescriptor pidfd_;   // readable once the process has ended; empty when none
};

// Opens the process with that id; an empty handle for 0, a process that no longer exists, or
// one the system won't let us watch.
[[nodiscard]] ProcessHandle open_process(std::uint32_t pid);

// True when the process has ended within `limit` (a negative limit waits not at all, and the wait
// is never unlimited), or when the handle holds no process.
[[nodiscard]] bool wait_process(const ProcessHandle& handle, std::chrono::milliseconds limit);

}  // namespace zephrakon::platform
