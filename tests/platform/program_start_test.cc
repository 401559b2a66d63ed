#include "platform/process/program_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

const std::filesystem::path kProbe = ZEPHRAKON_PROCESS_PROBE;

// Waits for a file that a detached program writes; the program is not ours to wait for.
std::string wait_for_file(const std::filesystem::path& path)
{
    for (int tries = 0; tries < 500; ++tries) {
        std::string text = test::read_text(path);
        if (text.ends_with("\n") && text.find("session") != std::string::npos)
            return text;
        ::usleep(20000);
    }
    return {};
}

TEST(StartDetached, OwnSessionNothingInheritedAndItsFolder)
{
    test::TempFolder folder;
    int leaked = ::dup(2);  // not close-on-exec: must still stay behind
    ASSERT_GE(leaked, 0);
    int error_number = -1;
    bool started = start_detached(kProbe, {"fds", "report"}, folder.path(), error_number);
    ::close(leaked);
    ASSERT_TRUE(started) << error_number;
    EXPECT_EQ(error_number, 0);
    // "report" is relative: it lands in the working folder that was asked for.
    EXPECT_EQ(wait_for_file(folder / "report"), "0 /dev/null\n1 /dev/null\n2 /dev/null\nsession own\n");
}

TEST(StartDetached, FailuresGiveTheErrno)
{
    test::TempFolder folder;
    int error_number = 0;
    EXPECT_FALSE(start_detached(folder / "missing", {}, {}, error_number));
    EXPECT_EQ(error_number, ENOENT);
    auto text = folder.write("plain", "not a program");
    EXPECT_FALSE(start_detached(text, {}, {}, error_number));
    EXPECT_EQ(error_number, EACCES);
}

}  // namespace
}  // namespace zephrakon::platform
