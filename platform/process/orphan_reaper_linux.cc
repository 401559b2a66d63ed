#include "platform/process/orphan_reaper.h"

#include <chrono>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/process/process_tree.h"

namespace zephrakon::platform {
namespace {

// This process's children that came back to it as orphans, ended or not.
std::vector<ProcessStatus> orphans_of_this_process()
{
    const int own_group = ::getpgrp();
    const int own_session = ::getsid(0);
    std::vector<ProcessStatus> orphans;
    for (const ProcessStatus& process : children_of_this_process()) {
        const bool in_another_group = process.group != process.pid && process.group != own_group;
        const bool made_a_session = process.session == process.pid && process.session != own_session;
        if (in_another_group || made_a_session)
            orphans.push_back(process);
    }
    return orphans;
}

// A zombie child keeps its id until it is reaped, so this reaps the process that was looked at.
bool reap(int pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG) == 0 && info.si_pid != 0;
}

}  // namespace

int reap_orphan_zombies()
{
    int reaped = 0;
    for (const ProcessStatus& orphan : orphans_of_this_process()) {
        if (orphan.state == 'Z' && reap(orphan.pid))
            ++reaped;
    }
    return reaped;
}

void end_orphans()
{
    std::vector<FileDescriptor> dying;
    for (const ProcessStatus& orphan : orphans_of_this_process()) {
        if (orphan.state == 'Z')
            continue;
        if (auto pidfd = kill_if_same(orphan))
            dying.push_back(std::move(*pidfd));
    }
    wait_for_all(dying, std::chrono::seconds(2));
    reap_orphan_zombies();
}

}  // namespace zephrakon::platform
