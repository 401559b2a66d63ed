#include "platform/process/program_start.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/process_helper.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::platform {
namespace {

// Waits for a file that a detached program writes and ends with `last`; the program is not
// ours to wait for.
std::string wait_for_file(const std::filesystem::path& path, std::string_view last)
{
    (void)test::wait_until([&] { return test::read_text(path).ends_with(last); }, std::chrono::seconds(10));
    return test::read_text(path);
}

TEST(StartDetached, OwnSessionNothingInheritedAndItsFolder)
{
    test::TempFolder folder;
    int leaked = ::dup(2);  // not close-on-exec: must still stay behind
    ASSERT_GE(leaked, 0);
    // The files are named relative to the working folder that was asked for.
    auto started = start_detached(test::process_helper_path(), {"into", "stdio", "stdio"}, folder.path());
    ASSERT_TRUE(started) << started.error();
    auto again = start_detached(test::process_helper_path(), {"into", "fds", "fds"}, folder.path());
    ASSERT_TRUE(again) << again.error();
    ::close(leaked);
    EXPECT_EQ(wait_for_file(folder / "stdio", "session own\n"), "/dev/null\n/dev/null\n/dev/null\nsession own\n");
    EXPECT_EQ(wait_for_file(folder / "fds", "\n"), "0 1 2\n");
}

TEST(StartDetached, FailuresGiveTheErrno)
{
    test::TempFolder folder;
    auto missing = start_detached(folder / "missing", {}, {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.refusal().cause.value(), ENOENT);
    EXPECT_EQ(missing.error(), "No such file or directory");
    auto text = folder.write("plain", "not a program");
    auto plain = start_detached(text, {}, {});
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.refusal().cause.value(), EACCES);
}

}  // namespace
}  // namespace zephrakon::platform
