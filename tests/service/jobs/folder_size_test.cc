#include "service/jobs/folder_size.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::steady_clock;

TEST(FolderSize, CountsPlainFilesBelowTheFolderAndNeverFollowsLinks)
{
    test::TempFolder temp;
    temp.write("data/a.txt", "12345");
    temp.write("data/deep/er/b.bin", std::string(1000, 'x'));
    temp.write("data/empty.log", "");
    temp.write("outside/big", std::string(4096, 'y'));
    fs::create_directory_symlink(temp / "outside", temp / "data/linked-folder");
    fs::create_symlink(temp / "outside/big", temp / "data/linked-file");
    fs::create_symlink(temp / "nowhere", temp / "data/dangling");

    const FolderSize size = folder_size(temp / "data", steady_clock::now() + hours(1));
    EXPECT_EQ(size.bytes, 1005);
    EXPECT_EQ(size.files, 3);
    EXPECT_TRUE(size.complete);

    const FolderSize missing = folder_size(temp / "no-such-folder", steady_clock::now() + hours(1));
    EXPECT_EQ(missing.bytes, 0);
    EXPECT_EQ(missing.files, 0);
    EXPECT_TRUE(missing.complete);
}

TEST(FolderSize, StopsAtThePassedDeadlineWithWhatItCounted)
{
    test::TempFolder temp;
    for (int file = 0; file < 300; ++file)
        temp.write("data/f" + std::to_string(file), "abc");

    const FolderSize size = folder_size(temp / "data", steady_clock::now() - hours(1));
    EXPECT_FALSE(size.complete);
    EXPECT_GT(size.files, 0);
    EXPECT_LT(size.files, 300);
    EXPECT_EQ(size.bytes, size.files * 3);

    // A small folder is walked whole before the clock is first read.
    temp.write("small/one", "1");
    EXPECT_TRUE(folder_size(temp / "small", steady_clock::now() - hours(1)).complete);
}

}  // namespace
}  // namespace zephrakon::service
