#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/file_descriptor.h"

// What /proc tells about other processes: their parent, group and start time. A process that ends
// while it is read simply drops out of the answers.
namespace zephrakon::platform {

struct ProcessStatus {
    int pid = 0;
    int parent = 0;                 // ppid
    int group = 0;                  // process group id
    int session = 0;                // session id
    char state = '?';               // 'Z' for a zombie
    std::uint64_t start_ticks = 0;  // clock ticks after boot: tells a reused process id apart
};

// The status of one process; empty when it doesn't exist (any more).
[[nodiscard]] std::optional<ProcessStatus> read_process_status(int pid);

// Every process of the system that can be read, in no particular order.
[[nodiscard]] std::vector<ProcessStatus> list_processes();

// This process's children, read from each of its threads' list of children (cheap: no walk over
// every process of the system; the whole walk where the kernel keeps no such list).
[[nodiscard]] std::vector<ProcessStatus> children_of_this_process();

// The children of process `pid`, found the same way; none when it is gone.
[[nodiscard]] std::vector<ProcessStatus> children_of(int pid);

// The title process `pid` shows (its command line, the arguments joined by blanks), which a
// server such as nginx rewrites to tell its state; empty for a zombie, none when it is gone.
[[nodiscard]] std::optional<std::string> process_title(int pid);

// The members of the process group `leader` (the leader left out) and the descendants of its
// leader, found from this process's side of the tree without a walk over every process: the
// leader's descendants, and the members that came back to this process when their parent ended,
// with theirs. Known only for a child subreaper on a kernel that lists children; none otherwise.
// A member whose parent left the group and then ended is not found (it is the reaper's
// grandchild); the group's signal still reaches it while the leader isn't reaped.
[[nodiscard]] std::optional<std::vector<ProcessStatus>> group_and_descendants_nearby(int leader);

// The descendants of `pid` (children, their children, ...) among `processes`, nearest first.
[[nodiscard]] std::vector<ProcessStatus> descendants_of(const std::vector<ProcessStatus>& processes, int pid);

// A pidfd of the process `status` describes, while it still is that one (same start time); empty
// when it is gone or another process has its id now.
[[nodiscard]] std::optional<FileDescriptor> pin_process(const ProcessStatus& status);

// Sends `signal` to the process a pidfd holds; false once it has ended.
bool signal_pinned(const FileDescriptor& pidfd, int signal);

// Sends SIGKILL to the process when it is still the one `status` describes (same start time), and
// gives its pidfd to watch it go; empty when it is gone or another process has its id now.
std::optional<FileDescriptor> kill_if_same(const ProcessStatus& status);

// Waits until every process that one of `pidfds` watches has ended, at most `limit` in all.
void wait_for_all(const std::vector<FileDescriptor>& pidfds, std::chrono::milliseconds limit);

// The system's boot id: start times compare only within one boot. Empty when unknown.
[[nodiscard]] std::string boot_id();

// Kills every process of group `group` (whose leader started at `leader_ticks`) that started then
// or later: when the leader is there with that start time, or when it is gone and members remain.
// Never when a process of another start time holds the leader's id: the noted group has ended
// then, and the id may name another group now. Waits up to 2 s for them to go, so that what they
// held (ports, files) is free on return.
void kill_group_members(int group, std::uint64_t leader_ticks);

}  // namespace zephrakon::platform
