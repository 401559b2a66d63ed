#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/prctl.h>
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

// The pids written one a line into `file` once there are `count` of them; empty after 10 s.
std::set<int> pids_in(const std::string& file, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(file);
        std::set<int> pids;
        for (int pid = 0; in >> pid;)
            pids.insert(pid);
        if (pids.size() >= count)
            return pids;
    }
    return {};
}

// A group's members and its leader's descendants are found without reading every process: the
// leader's child, a grandchild that left the group, and a member orphaned back to this process,
// but neither the leader nor this process's other children.
TEST(ProcessChildren, AGroupAndItsDescendantsAreFoundFromThisSideOfTheTree)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    char folder_template[] = "/tmp/process-tree-XXXXXX";
    ASSERT_NE(::mkdtemp(folder_template), nullptr);
    const std::string pids_file = std::string(folder_template) + "/pids";
    const std::string script = "sleep 60 & echo $! >> " + pids_file + "; setsid sleep 60 & echo $! >> " + pids_file +
        "; sh -c 'sleep 60 & echo $! >> " + pids_file + "'; echo 0 >> " + pids_file + "; wait";
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    pid_t leader = 0;
    char program[] = "/bin/sh";
    char flag[] = "-c";
    std::vector<char> text(script.begin(), script.end());
    text.push_back('\0');
    char* argv[] = {program, flag, text.data(), nullptr};
    ASSERT_EQ(::posix_spawn(&leader, program, nullptr, &attributes, argv, environ), 0);
    ::posix_spawnattr_destroy(&attributes);
    const int other = spawn_sleeper();

    // The 0 comes once the middle shell has ended and left its child to this process.
    std::set<int> expected = pids_in(pids_file, 4);
    ASSERT_EQ(expected.erase(0), 1U);
    ASSERT_EQ(expected.size(), 3U);
    const std::optional<std::vector<ProcessStatus>> found = group_and_descendants_nearby(leader);
    ASSERT_TRUE(found);
    std::set<int> pids;
    for (const ProcessStatus& process : *found)
        pids.insert(process.pid);
    EXPECT_EQ(pids, expected);
    EXPECT_EQ(pids.count(leader), 0U);
    EXPECT_EQ(pids.count(other), 0U);

    ::kill(-leader, SIGKILL);
    for (int pid : expected)
        ::kill(pid, SIGKILL);
    ::kill(other, SIGKILL);
    for (int pid : expected)
        ::waitpid(pid, nullptr, 0);  // the orphan came back here; the others fail harmlessly
    ::waitpid(leader, nullptr, 0);
    ::waitpid(other, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder_template, ignored);
}

}  // namespace
// Another process's children are its own alone, and a process's title is its command line while it
// runs, empty once it is a zombie and none once it is gone.
TEST(ProcessChildren, AnotherProcesssChildrenAndEachOnesTitle)
{
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    pid_t parent = 0;
    char program[] = "/bin/sh";
    char flag[] = "-c";
    char script[] = "sleep 61 & sleep 62 & wait";
    char* argv[] = {program, flag, script, nullptr};
    ASSERT_EQ(::posix_spawn(&parent, program, nullptr, &attributes, argv, environ), 0);
    ::posix_spawnattr_destroy(&attributes);
    const int sibling = spawn_sleeper();
    // Each child shows the shell's command line until it has started sleep.
    const auto titles_of = [](const std::vector<ProcessStatus>& processes) {
        std::set<std::string> titles;
        for (const ProcessStatus& process : processes)
            titles.insert(process_title(process.pid).value_or("(none)"));
        return titles;
    };
    std::vector<ProcessStatus> children;
    std::set<std::string> titles;
    const std::set<std::string> sleeping = {"sleep 61", "sleep 62"};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (titles != sleeping && std::chrono::steady_clock::now() < deadline) {
        children = children_of(parent);
        titles = titles_of(children);
    }
    ASSERT_EQ(children.size(), 2U);
    for (const ProcessStatus& child : children)
        EXPECT_EQ(child.parent, parent);
    EXPECT_EQ(titles, sleeping);
    EXPECT_FALSE(listed(children, sibling));

    ::kill(sibling, SIGKILL);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(sibling), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(process_title(sibling), std::optional<std::string>(""));  // a zombie
    ::waitpid(sibling, nullptr, 0);
    EXPECT_EQ(process_title(sibling), std::nullopt);
    for (const ProcessStatus& child : children)
        ::kill(child.pid, SIGKILL);
    ::waitpid(parent, nullptr, 0);
}

}  // namespace zephrakon::platform
