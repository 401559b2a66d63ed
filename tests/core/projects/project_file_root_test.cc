#include "core/projects/project_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

TEST(FindProjectFileAsRoot, SkipsAnotherUsersFileAndFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    auto user = test::test_user();
    ASSERT_TRUE(user) << "the test user is missing";
    uid_t other = user->uid;
    test::TempFolder folder;
    auto ours = folder.write("work/zephrakon.json", "{}");

    // Another user's folder with our file in it: they could swap the file.
    auto in_foreign_folder = folder.write("work/theirs/zephrakon.json", "{}");
    ASSERT_EQ(::chown((folder / "work/theirs").c_str(), other, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(find_project_file(folder / "work/theirs"), ours);

    // Another user's file in our folder.
    auto foreign_file = folder.write("work/mine/zephrakon.json", "{}");
    ASSERT_EQ(::chown(foreign_file.c_str(), other, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(find_project_file(folder / "work/mine/deeper"), ours);

    // Given back, both are found again.
    ASSERT_EQ(::chown(foreign_file.c_str(), 0, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(find_project_file(folder / "work/mine"), foreign_file);
    ASSERT_EQ(::chown((folder / "work/theirs").c_str(), 0, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(find_project_file(folder / "work/theirs"), in_foreign_folder);
}

}  // namespace
}  // namespace zephrakon::core
