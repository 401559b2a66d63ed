/*
 * Checks what a process reports about itself: its private memory is asked for in the test process,
 * its program path in a copy of the helper run from a very deep folder.
 */
#include "platform/process/own_process.h"

#include <gtest/gtest.h>

#include "platform/process/run_with_timeout.h"
#include "tests/support/process_helper.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

TEST(OwnPrivateMemoryBytes, ReportsSomething)
{
    auto bytes = own_private_memory_bytes();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 0u);
}

TEST(OwnProgramPath, LongPathAndSibling)
{
    // A folder path well past 260 characters, as deep programs are installed.
    test::TempFolder folder;
    // Eight levels of 40 letters and a separator add 8 * 41 = 328 characters, so the path passes
    // 300 wherever the temporary folder lies.
    std::filesystem::path deep = folder.path();
    for (int level = 0; level < 8; ++level)
        deep /= std::string(40, static_cast<char>('a' + level));
    std::filesystem::create_directories(deep);
    std::filesystem::path copy = deep / "probe";
    std::filesystem::copy_file(test::process_helper_path(), copy);
    ASSERT_GT(copy.string().size(), 300u);

    auto code = run_with_timeout(copy, {"into", (folder / "out").string(), "exe"}, 10000);
    ASSERT_TRUE(code) << code.error();
    ASSERT_EQ(*code, 0u);
    // No "zeph" was put beside the copy: the sibling's path is formed without the file having to
    // exist.
    EXPECT_EQ(test::read_text(folder / "out"), copy.string() + "\n" + (deep / "zeph").string() + "\n");
}

}  // namespace
}  // namespace zephrakon::platform
