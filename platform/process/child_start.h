#pragma once

#include <string>
#include <vector>

#include "base/result/result.h"

// The one way this system starts a child process: the program, its arguments, environment,
// folder and standard streams from one record; every other descriptor left behind; signal
// dispositions and mask back at their defaults; a process group or a session of its own.
// spawn_child (held children) and start_detached (programs that outlive their caller) build on it.
namespace zephrakon::platform {

// Whether the child also dies when the thread that started it ends (PR_SET_PDEATHSIG): killed
// (yes), or sent SIGTERM (asked), for a program that ends its own children when asked to end.
// Only a thread that lives as long as the program may ask for it.
enum class EndWithThread { no, yes, asked };

// What to run. Every text is passed to the system as it stands: no search, no quoting.
struct SpawnRequest {
    std::string program;                   // full path, executed directly
    std::vector<std::string> argv;         // argv[0] first
    std::vector<std::string> environment;  // name=value entries, the child's whole environment
    std::string working_dir;               // must name a folder; empty: the caller's
    int stdin_fd = -1;                     // caller's descriptors, -1 for /dev/null; never closed here
    int stdout_fd = -1;
    int stderr_fd = -1;
    EndWithThread end_with_thread = EndWithThread::no;  // held children only
};

// How a started child stands to the one who started it.
enum class ChildTie {
    // In a process group of its own that the caller owns, waits for and ends (ChildProcess). The
    // child is also made the reaper of its own orphans, so what it leaves still descends from it.
    held,
    // In a session and process group of its own, to outlive the caller, who keeps no handle and
    // never waits for it: a middle process forks it and ends, so it is never the caller's child
    // and leaves no zombie with the caller (init or the nearest subreaper reaps it).
    detached,
};

// Forks, sets the child up as `tie` asks and executes the program. Answers the program's id.
// Refused with the errno as the cause: "can't <call>: <reason>" when this side couldn't prepare
// (open /dev/null, make a pipe, fork), "can't start <file name>: <reason>" when the child couldn't
// be set up or the program couldn't be executed (a child that failed is reaped here). A held
// child's group exists by the time this returns.
[[nodiscard]] base::Result<int> start_child(const SpawnRequest& request, ChildTie tie);

}  // namespace zephrakon::platform
