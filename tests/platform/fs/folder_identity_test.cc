/*
 * Checks the questions asked about a folder's identity: its path without links, whether two paths
 * lead to the same file, whether it lies on a network share and which file system holds it. The
 * tests build small trees with links and dots in a temporary folder and also use /proc, whose type
 * is known on Linux. Failed lookups name the system call, except in same_file, which simply
 * answers false.
 */
#include "platform/fs/folder_identity.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

TEST(FolderIdentity, FinalPathResolvesLinksAndDots)
{
    test::TempFolder temp;
    std::filesystem::create_directories(temp / "real/inner");
    std::filesystem::create_directory_symlink(temp / "real", temp / "link");
    // The expected path is resolved too, since the temporary folder may itself lie behind a link.
    auto real = std::filesystem::canonical(temp / "real/inner");
    auto through_link = final_path(temp / "link/inner");
    ASSERT_TRUE(through_link) << through_link.error();
    EXPECT_EQ(*through_link, real);
    // Joining with / doesn't simplify the path, so the two dots really reach final_path.
    auto through_dots = final_path(temp.path() / "real" / "inner" / ".." / "inner");
    ASSERT_TRUE(through_dots) << through_dots.error();
    EXPECT_EQ(*through_dots, real);

    auto missing = final_path(temp / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.refusal().cause, std::error_code(ENOENT, std::system_category()));
    EXPECT_EQ(missing.error(), "realpath: No such file or directory");
}

TEST(FolderIdentity, SameFileComparesDeviceAndInode)
{
    test::TempFolder temp;
    std::filesystem::create_directories(temp / "a");
    std::filesystem::create_directories(temp / "b");
    std::filesystem::create_directory_symlink(temp / "a", temp / "to-a");
    EXPECT_TRUE(same_file(temp / "a", temp / "to-a"));
    EXPECT_TRUE(same_file(temp / "a", temp.path() / "b" / ".." / "a"));
    EXPECT_FALSE(same_file(temp / "a", temp / "b"));
    EXPECT_FALSE(same_file(temp / "a", temp / "missing"));
    // Even a path compared with itself is not the same file when it doesn't exist, as there is no
    // device and inode to compare.
    EXPECT_FALSE(same_file(temp / "missing", temp / "missing"));
}

TEST(FolderIdentity, LocalFoldersAreNotNetworkShares)
{
    test::TempFolder temp;
    // /proc has no disk behind it, yet it must not be taken for a network share.
    for (const std::filesystem::path& local : {temp.path(), std::filesystem::path("/proc")}) {
        SCOPED_TRACE(local.string());
        auto on_share = is_on_network_share(local);
        ASSERT_TRUE(on_share) << on_share.error();
        EXPECT_FALSE(*on_share);
    }
    auto missing = is_on_network_share(temp / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "statfs: No such file or directory");
}

TEST(FolderIdentity, FileSystemTypeComesFromTheMountList)
{
    auto proc = file_system_type("/proc/self");
    // /proc/self is a link to the process's own folder, which is on proc as well.
    ASSERT_TRUE(proc) << proc.error();
    EXPECT_EQ(*proc, "proc");
    EXPECT_FALSE(file_system_type("/proc/missing-entry"));
    test::TempFolder temp;
    auto type = file_system_type(temp.path());
    ASSERT_TRUE(type) << type.error();
    // The type depends on the machine that runs the test, so only its presence is checked.
    EXPECT_FALSE(type->empty());
}

}  // namespace
}  // namespace zephrakon::platform
