// zeph run as root, which the service refuses: the commands that would start it say so at once
// and how to start it instead, and start nothing.
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/ipc/channel_client.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::test {
namespace {

TEST(ZephAsRoot, SaysHowToStartZephrakon)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    TempFolder data;
    const std::string value = unique_instance_value("rootstart");
    const std::string refusal = "Zephrakon didn't start: Zephrakon doesn't run as root (its web servers couldn't read "
                                "the data folder); start it as your own user, without sudo\n";
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"start"}, {"service", "start"}}) {
        SCOPED_TRACE(args.back());
        ProgramRun run = run_program(std::filesystem::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zeph", args,
                                     {{"ZEPHRAKON_INSTANCE", value}, {"ZEPHRAKON_DATA_DIR", data.path().string()}});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, refusal);
    }
    const auto connected = core::ipc::connect_channel("zephrakond-" + value);
    EXPECT_FALSE(connected && *connected);
}

}  // namespace
}  // namespace zephrakon::test
