/*
 * Runs programs to their end under a time limit given in milliseconds and checks the three
 * outcomes: an exit code, a failed start and a timeout. Helper runs also show that the child gets
 * null streams and none of the caller's extra descriptors.
 */
#include "platform/process/run_with_timeout.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/process_helper.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

TEST(RunWithTimeout, ExitCodesAndFailures)
{
    auto exited = run_with_timeout(test::process_helper_path(), {"exit", "7"}, 10000);
    ASSERT_TRUE(exited) << exited.error();
    EXPECT_EQ(*exited, 7u);

    test::TempFolder folder;
    auto missing = run_with_timeout(folder / "missing-program", {}, 10000);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "can't start missing-program");
    // A failed start and a timeout both come back as refusals; the cause tells them apart.
    EXPECT_NE(missing.refusal().cause, std::errc::timed_out);

    // A plain file without the execute bit can't start either.
    auto text = folder.write("notes.txt", "hello");
    auto plain = run_with_timeout(text, {}, 10000);
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error(), "can't start notes.txt");
}

TEST(RunWithTimeout, SlowProgramIsEnded)
{
    test::TempFolder folder;
    auto pid_file = folder / "pid";
    // The shell writes its own pid and exec keeps that pid, so the file names the sleeping
    // program. Its 30 s far exceed the 300 ms allowed.
    auto code = run_with_timeout("/bin/sh", {"-c", "echo $$ > " + pid_file.string() + "; exec sleep 30"}, 300);
    ASSERT_FALSE(code);
    EXPECT_EQ(code.refusal().cause, std::errc::timed_out);
    EXPECT_EQ(code.error(), "sh didn't finish in time");
    std::string pid = test::read_text(pid_file);
    ASSERT_FALSE(pid.empty());
    // Drops the newline from echo; the check above comes first because pop_back on an empty string
    // is undefined.
    pid.pop_back();
    // A zombie keeps its /proc entry, so this also requires the killed program to have been
    // reaped.
    EXPECT_FALSE(std::filesystem::exists("/proc/" + pid)) << "the program still runs";
}

TEST(RunWithTimeout, ChildGetsNothingOfOurs)
{
    test::TempFolder folder;
    // A descriptor of ours without close-on-exec must not reach the child either.
    int leaked = ::dup(1);
    ASSERT_GE(leaked, 0);
    auto stdio = run_with_timeout(test::process_helper_path(), {"into", (folder / "stdio").string(), "stdio"}, 10000);
    auto fds = run_with_timeout(test::process_helper_path(), {"into", (folder / "fds").string(), "fds"}, 10000);
    ::close(leaked);
    // Checked after the close, since a failing ASSERT leaves the test at once and would keep the
    // descriptor open.
    ASSERT_TRUE(stdio) << stdio.error();
    ASSERT_TRUE(fds) << fds.error();
    ASSERT_EQ(*stdio, 0u);
    ASSERT_EQ(*fds, 0u);
    EXPECT_EQ(test::read_text(folder / "stdio"), "/dev/null\n/dev/null\n/dev/null\nsession shared\n");
    EXPECT_EQ(test::read_text(folder / "fds"), "0 1 2\n");
}

}  // namespace
}  // namespace zephrakon::platform
