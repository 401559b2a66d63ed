#include "platform/process/process_by_id.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace zephrakon::platform {
namespace {

// A child of the test that sleeps until it is ended; reaped when the object goes.
class Sleeper {
public:
    Sleeper()
    {
        char program[] = "/bin/sleep";
        char seconds[] = "30";
        char* argv[] = {program, seconds, nullptr};
        if (::posix_spawn(&pid_, program, nullptr, nullptr, argv, environ) != 0)
            pid_ = 0;
    }
    ~Sleeper() { end(); }
    void end()
    {
        if (pid_ == 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    [[nodiscard]] std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }

private:
    pid_t pid_ = 0;
};

// An id that no process has: one that was used a moment ago and has been reaped.
std::uint32_t gone_pid()
{
    Sleeper sleeper;
    std::uint32_t pid = sleeper.pid();
    sleeper.end();
    return pid;
}

TEST(ProcessById, WaitsForARunningProcessAndSeesItEnd)
{
    Sleeper sleeper;
    ASSERT_NE(sleeper.pid(), 0u);
    ProcessHandle handle = open_process(sleeper.pid());
    ASSERT_TRUE(handle.has_process());
    EXPECT_FALSE(wait_process(handle, std::chrono::milliseconds(50)));
    EXPECT_FALSE(wait_process(handle, std::chrono::milliseconds(-5)));  // negative: no wait at all
    ::kill(static_cast<pid_t>(sleeper.pid()), SIGKILL);
    // Ended but not yet reaped still counts as ended.
    EXPECT_TRUE(wait_process(handle, std::chrono::milliseconds(10000)));
}

TEST(ProcessById, MissingProcessesCountAsEnded)
{
    EXPECT_FALSE(open_process(0).has_process());
    EXPECT_TRUE(wait_process(ProcessHandle(), std::chrono::milliseconds(10000)));
    std::uint32_t pid = gone_pid();
    EXPECT_FALSE(open_process(pid).has_process());
    EXPECT_TRUE(wait_process(open_process(pid), std::chrono::milliseconds(10000)));
}

}  // namespace
}  // namespace zephrakon::platform
