#include "core/backup/backup_zip.h"

#include <gtest/gtest.h>

#include "core/archives/zip_archive.h"
#include "platform/archive/zip_file.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

TEST(WriteBackupZip, FilesThenTheDumpThenTheManifest)
{
    test::TempFolder temp;
    temp.write("p/a/z.txt", "z");
    temp.write("p/b.txt", "b");
    temp.write("dump.sql", "SELECT 1;\n");
    std::string error;
    const FileList list = collect_files(temp / "p", {}, error);
    BackupInfo info;
    info.name = "shop";
    info.database = true;
    bool cancelled = true;
    std::vector<std::uint64_t> counts;
    ASSERT_TRUE(write_backup_zip(
        temp / "shop.zip", list.entries, info, temp / "dump.sql",
        [&](std::uint64_t files) {
            counts.push_back(files);
            return true;
        },
        cancelled, error))
        << error;
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(counts.empty());
    EXPECT_LE(counts.back(), 2u);

    platform::ZipOpenFailure failure;
    const auto zip = platform::ZipFile::open(temp / "shop.zip", failure, error);
    ASSERT_TRUE(zip);
    std::vector<std::string> names;
    for (std::uint64_t index = 0; index < zip->entry_count(); ++index) {
        platform::ZipEntryInfo entry;
        ASSERT_TRUE(zip->entry_info(index, entry, error));
        names.push_back(entry.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"a/z.txt", "b.txt", ".zephrakon/database.sql", "zephrakon-backup.json"}));
    EXPECT_EQ(read_zip_member(temp / "shop.zip", ".zephrakon/database.sql", 100, error),
              std::optional<std::string>("SELECT 1;\n"));
    const auto read = read_backup_info(temp / "shop.zip", error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(read->database);
}

TEST(WriteBackupZip, AStopWhilePackingLeavesNoArchive)
{
    test::TempFolder temp;
    for (int index = 0; index < 20; ++index)
        temp.write("p/file-" + std::to_string(index) + ".txt", std::string(100000, 'x'));
    std::string error;
    const FileList list = collect_files(temp / "p", {}, error);
    BackupInfo info;
    info.name = "shop";
    bool cancelled = false;
    EXPECT_FALSE(write_backup_zip(
        temp / "shop.zip.part", list.entries, info, std::nullopt, [](std::uint64_t files) { return files < 5; },
        cancelled, error));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(error, "cancelled");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp.path()))
        if (entry.path().filename() != "p" && fs::file_size(entry.path()) > 0)
            left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty());
}

}  // namespace
}  // namespace zephrakon::core
