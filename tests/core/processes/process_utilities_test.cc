/*
 * Reads environment values, the process's memory use and the running program's path, then runs
 * real child programs under a time limit. The helper program's "into" argument names a file for
 * its answer, which the test reads back once the child has ended, since the child's own output
 * goes to /dev/null.
 */
#include "core/processes/process_utilities.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/process_helper.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

TEST(GetEnvUtf8, UnsetEmptyAndIllFormed)
{
    test::EnvironmentGuard environment;
    // Unset and empty must stay apart: the first gives no value, the second an empty string.
    environment.unset("ZEPHRAKON_TEST_VALUE");
    EXPECT_EQ(get_env_utf8("ZEPHRAKON_TEST_VALUE"), std::nullopt);
    environment.set("ZEPHRAKON_TEST_VALUE", "");
    EXPECT_EQ(get_env_utf8("ZEPHRAKON_TEST_VALUE"), std::optional<std::string>(""));
    environment.set("ZEPHRAKON_TEST_VALUE", "caf\xc3\xa9");
    EXPECT_EQ(get_env_utf8("ZEPHRAKON_TEST_VALUE"), "caf\xc3\xa9");
    // The literal is split because b is a hex digit and would be read as part of the \xff escape.
    // The lone ff byte is never valid UTF-8 and comes back as U+FFFD, the bytes ef bf bd.
    environment.set("ZEPHRAKON_TEST_VALUE",
                    "a\xff"
                    "b");
    EXPECT_EQ(get_env_utf8("ZEPHRAKON_TEST_VALUE"),
              "a\xef\xbf\xbd"
              "b");
}

TEST(ProcessMemoryBytes, ReportsSomething)
{
    auto bytes = process_memory_bytes();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 0u);
}

TEST(RunningExePath, LongPathAndSibling)
{
    // A folder path well past 260 characters, as deep programs are installed.
    test::TempFolder folder;
    std::filesystem::path deep = folder.path();
    // Eight levels of a slash and 40 letters add 328 bytes to the temporary folder's path, enough
    // for the 300 asserted below.
    for (int level = 0; level < 8; ++level)
        deep /= std::string(40, static_cast<char>('a' + level));
    std::filesystem::create_directories(deep);
    std::filesystem::path copy = deep / "probe";
    std::filesystem::copy_file(test::process_helper_path(), copy);
    ASSERT_GT(copy.string().size(), 300u);

    std::string error;
    auto code = run_with_timeout(copy, {"into", (folder / "out").string(), "exe"}, 10000, error);
    ASSERT_EQ(code, 0u) << error;
    // The second line is the path of a sibling named zeph. No such file exists in the folder, so
    // the path is built without looking for it.
    EXPECT_EQ(test::read_text(folder / "out"), copy.string() + "\n" + (deep / "zeph").string() + "\n");
}

TEST(RunWithTimeout, ExitCodesAndFailures)
{
    std::string error;
    // Starts as true so that the false below proves the call wrote it.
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
    // The shell writes its own process id, and exec then turns that same process into sleep, so
    // the id names the program that has to be ended.
    auto code = run_with_timeout("/bin/sh", {"-c", "echo $$ > " + pid_file.string() + "; exec sleep 30"}, 300, error,
                                 &timed_out);
    EXPECT_EQ(code, std::nullopt);
    EXPECT_TRUE(timed_out);
    EXPECT_EQ(error, "sh didn't finish in time");
    std::string pid = test::read_text(pid_file);
    ASSERT_FALSE(pid.empty());
    // Drops echo's newline; with it the /proc path could never exist and the check below would
    // pass for nothing.
    pid.pop_back();
    // An ended child keeps its /proc entry until it is waited for, so this also proves that it was
    // reaped.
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
}  // namespace zephrakon::core
