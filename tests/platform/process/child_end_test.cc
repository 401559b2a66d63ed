// How a held child is ended: asked first, a program that tidies up on SIGTERM does so and its
// group goes; one that ignores the request is killed once the grace is over; terminate kills at once.
#include <gtest/gtest.h>

#include "platform/process/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::platform {
namespace {

using namespace std::chrono_literals;

TEST(ChildEnd, AnAskedChildTidiesUpAndOneThatIgnoresItIsKilledAfterTheGrace)
{
    const struct {
        const char* name;
        const char* command;
        bool ask;
        bool tidied;
    } rows[] = {
        {"asked: the trap runs", "trap 'echo tidy > tidied; exit 0' TERM; echo up > up; while :; do sleep 0.05; done",
         true, true},
        {"asked, ignoring it: killed", "trap '' TERM; echo up > up; while :; do sleep 0.05; done", true, false},
        {"terminated: no trap runs",
         "trap 'echo tidy > tidied; exit 0' TERM; echo up > up; while :; do sleep 0.05; done", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        SpawnRequest request;
        request.program = "/bin/sh";
        request.argv = {"/bin/sh", "-c", row.command};
        request.environment = current_environment();
        request.working_dir = folder.path();
        auto child = spawn_child(request);
        ASSERT_TRUE(child) << child.error();
        // The trap is set once the shell has written `up`.
        ASSERT_TRUE(test::wait_until([&] { return std::filesystem::exists(folder / "up"); }, 10s));
        if (row.ask)
            (*child)->ask_to_end(500ms);
        else
            (*child)->terminate();
        EXPECT_FALSE((*child)->running());
        EXPECT_EQ(std::filesystem::exists(folder / "tidied"), row.tidied);
    }
}

}  // namespace
}  // namespace zephrakon::platform
