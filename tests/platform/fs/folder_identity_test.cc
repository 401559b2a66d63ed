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
    auto real = std::filesystem::canonical(temp / "real/inner");
    SystemError error;
    EXPECT_EQ(final_path(temp / "link/inner", error), real);
    EXPECT_EQ(final_path(temp.path() / "real" / "inner" / ".." / "inner", error), real);

    EXPECT_EQ(final_path(temp / "missing", error), std::nullopt);
    EXPECT_EQ(error.code, std::error_code(ENOENT, std::system_category()));
    EXPECT_EQ(error.text(), "realpath: No such file or directory");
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
    EXPECT_FALSE(same_file(temp / "missing", temp / "missing"));
}

TEST(FolderIdentity, LocalFoldersAreNotNetworkShares)
{
    test::TempFolder temp;
    SystemError error;
    EXPECT_EQ(is_on_network_share(temp.path(), error), false);
    EXPECT_EQ(is_on_network_share("/proc", error), false);
    EXPECT_EQ(is_on_network_share(temp / "missing", error), std::nullopt);
    EXPECT_EQ(error.text(), "statfs: No such file or directory");
}

TEST(FolderIdentity, FileSystemTypeComesFromTheMountList)
{
    SystemError error;
    EXPECT_EQ(file_system_type("/proc/self", error), "proc");
    EXPECT_EQ(file_system_type("/proc/missing-entry", error), std::nullopt);
    test::TempFolder temp;
    auto type = file_system_type(temp.path(), error);
    ASSERT_TRUE(type) << error.text();
    EXPECT_FALSE(type->empty());
}

}  // namespace
}  // namespace zephrakon::platform
