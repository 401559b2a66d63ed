#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/process/process_tree.h"

namespace zephrakon::platform {
namespace {

extern "C" char** environ;

int spawn_sleeper()
{
    pid_t pid = 0;
    char program[] = "/bin/sleep";
    char seconds[] = "60";
    char* argv[] = {program, seconds, nullptr};
    return ::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

bool listed(const std::vector<ProcessStatus>& children, int pid)
{
    return std::any_of(children.begin(), children.end(),
                       [pid](const ProcessStatus& child) { return child.pid == pid && child.parent == ::getpid(); });
}

// A child started by another thread is that thread's child in the kernel's lists: it must be found
// as well as one started by the main thread, or the reaper would leave its orphans' zombies.
TEST(ProcessChildren, ChildrenOfEveryThreadAreFoundAndOnlyThey)
{
    const int from_main = spawn_sleeper();
    int from_thread = -1;
    int thread_child_seen = 0;
    std::thread other([&] {
        from_thread = spawn_sleeper();
        // Looked at while the thread that started it still runs.
        thread_child_seen = listed(children_of_this_process(), from_thread) ? 1 : -1;
    });
    other.join();
    ASSERT_GT(from_main, 0);
    ASSERT_GT(from_thread, 0);
    const auto children = children_of_this_process();
    EXPECT_TRUE(listed(children, from_main));
    EXPECT_EQ(thread_child_seen, 1);
    for (const ProcessStatus& child : children)
        EXPECT_EQ(child.parent, ::getpid()) << child.pid;
    for (int pid : {from_main, from_thread}) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_FALSE(listed(children_of_this_process(), from_main));
}

}  // namespace
}  // namespace zephrakon::platform
