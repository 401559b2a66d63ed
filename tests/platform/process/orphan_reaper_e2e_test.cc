// The orphans that come back to a subreaper are collected when they end and ended when asked,
// while the exits of the children it started itself stay theirs to report.
#include "platform/process/orphan_reaper.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/process/child_process.h"
#include "tests/support/process_watch.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::platform {
namespace {

using namespace std::chrono_literals;
using test::SeenProcess;

class OrphanReaperTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(become_child_subreaper()); }

    // A shell in a group of its own, running `script` in the test's folder.
    std::unique_ptr<ChildProcess> shell(const std::string& script)
    {
        SpawnRequest request;
        request.program = "/bin/sh";
        request.argv = {"/bin/sh", "-c", script};
        request.environment = current_environment();
        request.working_dir = folder_.path().string();
        auto child = spawn_child(request);
        EXPECT_TRUE(child) << child.error();
        return child ? std::move(*child) : nullptr;
    }

    SeenProcess orphan_from(const char* file)
    {
        std::optional<int> pid = test::wait_for_pid_file(folder_ / file, 20s);
        EXPECT_TRUE(pid.has_value());
        return SeenProcess::look(pid.value_or(0));
    }

    test::TempFolder folder_;
};

TEST_F(OrphanReaperTest, EndedOrphansAreReapedAndStartedChildrenKeepTheirExits)
{
    struct Row {
        const char* name;
        const char* orphan;  // started in the background by a shell that then exits with 7
    };
    for (const Row& row :
         {Row{"in the child's group", "sleep 0.2"}, Row{"in a session of its own", "setsid sleep 0.2"}}) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(folder_ / "orphan.pid");
        auto child =
            shell(std::string(row.orphan) + " & echo $! > orphan.pid.tmp && mv orphan.pid.tmp orphan.pid; exit 7");
        ASSERT_NE(child, nullptr);
        SeenProcess orphan = orphan_from("orphan.pid");
        SeenProcess leader = SeenProcess::look(child->pid());
        // A child started without a group of its own, waited on by its id.
        pid_t plain = ::fork();
        if (plain == 0)
            ::_exit(5);
        SeenProcess plain_child = SeenProcess::look(plain);

        ASSERT_TRUE(
            test::wait_until([&] { return orphan.is_zombie() && leader.is_zombie() && plain_child.is_zombie(); }, 20s));
        EXPECT_GE(reap_orphan_zombies(), 1);
        EXPECT_FALSE(orphan.exists());
        EXPECT_EQ(child->wait(0ms), 7u);
        int status = 0;
        EXPECT_EQ(::waitpid(plain, &status, WNOHANG), plain);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5);
    }
}

TEST_F(OrphanReaperTest, EndingOrphansLeavesStartedChildrenRunning)
{
    auto daemon_maker = shell("setsid sleep 600 & echo $! > daemon.pid.tmp && mv daemon.pid.tmp daemon.pid; "
                              "sleep 600 & echo $! > stray.pid.tmp && mv stray.pid.tmp stray.pid");
    ASSERT_NE(daemon_maker, nullptr);
    SeenProcess daemon = orphan_from("daemon.pid");
    SeenProcess stray = orphan_from("stray.pid");
    ASSERT_EQ(daemon_maker->wait(20s), 0u);
    auto running = shell("exec sleep 600");
    ASSERT_NE(running, nullptr);

    end_orphans();
    EXPECT_FALSE(daemon.exists());
    EXPECT_FALSE(stray.exists());
    EXPECT_TRUE(running->running());
    daemon.kill_if_left();
    stray.kill_if_left();
}

}  // namespace
}  // namespace zephrakon::platform
