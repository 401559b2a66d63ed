#include "platform/process/run_with_timeout.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/process_helper.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

TEST(RunWithTimeout, ExitCodesAndFailures)
{
    std::string error;
    bool timed_out = true;
    EXPECT_EQ(run_with_timeout(test::process_helper_path(), {"exit", "7"}, 10000, error, &timed_out), 7u);
    EXPECT_FALSE(timed_out);

    test::TempFolder folder;
    timed_out = true;
    EXPECT_EQ(run_with_timeout(folder / "missing-program", {}, 10000, error, &timed_out), std::nullopt);
    EXPECT_EQ(error, "can't start missing-program");
    EXPECT_FALSE(timed_out);

    // A plain file without the execute bit can't start either.
    auto text = folder.write("notes.txt", "hello");
    EXPECT_EQ(run_with_timeout(text, {}, 10000, error), std::nullopt);
    EXPECT_EQ(error, "can't start notes.txt");
}

TEST(RunWithTimeout, SlowProgramIsEnded)
{
    test::TempFolder folder;
    auto pid_file = folder / "pid";
    std::string error;
    bool timed_out = false;
    auto code = run_with_timeout("/bin/sh", {"-c", "echo $$ > " + pid_file.string() + "; exec sleep 30"}, 300, error,
                                 &timed_out);
    EXPECT_EQ(code, std::nullopt);
    EXPECT_TRUE(timed_out);
    EXPECT_EQ(error, "sh didn't finish in time");
    std::string pid = test::read_text(pid_file);
    ASSERT_FALSE(pid.empty());
    pid.pop_back();
    EXPECT_FALSE(std::filesystem::exists("/proc/" + pid)) << "the program still runs";
}

TEST(RunWithTimeout, ChildGetsNothingOfOurs)
{
    test::TempFolder folder;
    // A descriptor of ours without close-on-exec must not reach the child either.
    int leaked = ::dup(1);
    ASSERT_GE(leaked, 0);
    std::string error;
    auto stdio =
        run_with_timeout(test::process_helper_path(), {"into", (folder / "stdio").string(), "stdio"}, 10000, error);
    auto fds = run_with_timeout(test::process_helper_path(), {"into", (folder / "fds").string(), "fds"}, 10000, error);
    ::close(leaked);
    ASSERT_EQ(stdio, 0u) << error;
    ASSERT_EQ(fds, 0u) << error;
    EXPECT_EQ(test::read_text(folder / "stdio"), "/dev/null\n/dev/null\n/dev/null\nsession shared\n");
    EXPECT_EQ(test::read_text(folder / "fds"), "0 1 2\n");
}

}  // namespace
}  // namespace zephrakon::platform
