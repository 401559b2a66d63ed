#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "platform/fs/file_descriptor.h"
#include "platform/process/child_start.h"

// Children in a process group of their own, owned by one move-free handle. A child sees exactly the
// three standard descriptors it is given (absent ones are /dev/null); every other descriptor of the
// caller stays behind. Ending a child ends its whole group, and the members that left the group but
// still descend from it.
namespace zephrakon::platform {

// One started child and its process group. The leader is never reaped before the handle goes, so
// its group id can't be taken by another group meanwhile. Used by one thread at a time.
class ChildProcess {
public:
    ChildProcess(int pid, FileDescriptor pidfd)
        : pid_(pid)
        , pidfd_(std::move(pidfd))
    {
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends the whole group (waiting up to 10 s for the leader when it still ran), then reaps it.
    ~ChildProcess();

    [[nodiscard]] int pid() const { return pid_; }
    // Becomes readable when the leader ends, for a wait beside other descriptors. Owned here.
    [[nodiscard]] int exit_descriptor() const { return pidfd_.get(); }

    // False once the leader has been seen to end; its code is then recorded.
    [[nodiscard]] bool running();

    // Waits up to `timeout` (zero or less polls; std::nullopt waits without limit) and answers the
    // recorded exit code, empty while the leader runs.
    std::optional<std::uint32_t> wait(std::optional<std::chrono::milliseconds> timeout);

    // Kills every process of the group and every descendant of the leader; when no exit code is
    // recorded yet, waits up to 10 s for the leader and records 1 for a leader this call ended.
    void terminate();
    // Asks the leader to end with SIGTERM and waits up to `grace` for it, for a program that
    // tidies up on its way out (such as httpd, which removes its pid file); then as terminate.
    void ask_to_end(std::chrono::milliseconds grace);

    // Sends SIGHUP to the leader alone (a server such as nginx reads its configuration again on it);
    // false when the leader has ended or the signal can't be sent.
    [[nodiscard]] bool hang_up();

    // The recorded exit code: the program's own, 128 + the signal for a death by signal, 1 when
    // `terminate` ended it. Empty while it runs.
    [[nodiscard]] std::optional<std::uint32_t> exit_code() const { return exit_code_; }
    // The signal that ended the leader, when a signal did.
    [[nodiscard]] std::optional<int> exit_signal() const { return exit_signal_; }

    // Runs once the group has been ended and the leader reaped, at the end of the destructor.
    void on_released(std::function<void()> hook) { on_released_ = std::move(hook); }

private:
    // Whether the leader has ended, waiting for it until `deadline` (one already past only looks).
    bool poll_exit(std::chrono::steady_clock::time_point deadline);
    void kill_group_and_descendants();

    int pid_;                                 // the leader's id, which is also the group's id
    FileDescriptor pidfd_;                    // pidfd of the leader: waits without waitpid(-1)
    std::optional<std::uint32_t> exit_code_;  // set once, when the leader is seen to end
    std::optional<int> exit_signal_;          // the signal that ended it, if one did
    bool reaped_ = false;                     // the leader's zombie is gone
    std::function<void()> on_released_;       // the owner's note that the group is gone
};

// Starts the request's program held (start_child's ChildTie::held), in a group of its own that the
// handle owns. Refused as start_child refuses, or "can't watch the started process: <reason>";
// nothing is left running when it is refused.
[[nodiscard]] base::Result<std::unique_ptr<ChildProcess>> spawn_child(const SpawnRequest& request);

// The calling process's environment as name=value entries, in its order.
[[nodiscard]] std::vector<std::string> current_environment();

// Makes the calling process the reaper of its orphaned descendants, so that what a child leaves
// running comes back to it and can be ended. False when the system refuses.
[[nodiscard]] bool become_child_subreaper();

}  // namespace zephrakon::platform
