/*
 * Waits on the pidfd of a shell child under three kinds of deadline and checks whether the end was
 * seen. Each row starts a child, opens a handle by its pid, lets the child end first if asked, and
 * only then makes the call.
 */
#include "platform/process/pidfd_wait.h"

#include <gtest/gtest.h>

#include "platform/process/child_process.h"
#include "platform/process/process_by_id.h"

namespace zephrakon::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// ASSERT macros need a void function, so a failed start is recorded here and null returned, which
// the caller must check.
std::unique_ptr<ChildProcess> start_shell(const std::string& command)
{
    SpawnRequest request;
    request.program = "/bin/sh";
    request.argv = {"/bin/sh", "-c", command};
    request.environment = current_environment();
    request.working_dir = "/";
    auto child = spawn_child(request);
    EXPECT_TRUE(child) << child.error();
    return child ? std::move(*child) : nullptr;
}

enum class Deadline { past, short_one, none };

struct PidfdWaitRow {
    const char* name;
    const char* command;
    bool ended_first;  // the test waits for the end itself before the call
    Deadline deadline;
    bool expected;
};

TEST(WaitForPidfd, AnswersByTheEndAndTheDeadline)
{
    // `exec` puts sleep in the shell's place under the same pid, so the handle refers to the
    // sleeping process itself.
    const PidfdWaitRow rows[] = {
        {"a running process with a deadline past is only looked at", "exec sleep 30", false, Deadline::past, false},
        {"a running process outlasts a short deadline", "exec sleep 30", false, Deadline::short_one, false},
        {"an ended process is seen with a deadline past", "exit 3", true, Deadline::past, true},
        {"no limit waits for the end", "sleep 0.2", false, Deadline::none, true},
    };
    for (const PidfdWaitRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto child = start_shell(row.command);
        ASSERT_TRUE(child);
        // Opened before the wait below: once an ended child is reaped its pid names nothing, while
        // an open pidfd still refers to it.
        ProcessHandle handle = open_process(static_cast<std::uint32_t>(child->pid()));
        ASSERT_TRUE(handle.has_process());
        if (row.ended_first) {
            ASSERT_EQ(child->wait(std::nullopt), 3u);
        }
        // Taken right before the call, so that starting the child doesn't use up the 50 ms.
        const Clock::time_point deadline = row.deadline == Deadline::past ? Clock::now() - 1s
            : row.deadline == Deadline::short_one                         ? Clock::now() + 50ms
                                                                          : Clock::time_point::max();
        EXPECT_EQ(wait_for_pidfd(handle.pidfd(), deadline), row.expected);
        // A false answer alone could also come from giving up early, so the clock must have
        // reached the deadline.
        if (row.deadline == Deadline::short_one) {
            EXPECT_GE(Clock::now(), deadline);
        }
    }
}

}  // namespace
}  // namespace zephrakon::platform
