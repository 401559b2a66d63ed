/*
 * Packs small folders with write_backup_zip and checks the finished archive and what a cancelled
 * run leaves behind. collect_files supplies the entries, and a callback receives the number of
 * files so far and decides whether packing goes on. The finished zip is read back through the same
 * functions that open a backup.
 */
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
    const auto list = collect_files(temp / "p", {});
    ASSERT_TRUE(list) << list.error();
    BackupInfo info;
    info.name = "shop";
    info.database = true;
    std::vector<std::uint64_t> counts;
    const auto written =
        write_backup_zip(temp / "shop.zip", list->entries, info, temp / "dump.sql", [&](std::uint64_t files) {
            counts.push_back(files);
            return true;
        });
    ASSERT_TRUE(written) << written.error();
    EXPECT_FALSE(counts.empty());
    // Only the two project files may be counted; the dump and the manifest are extra members
    // outside the progress number.
    EXPECT_LE(counts.back(), 2u);

    const auto zip = platform::ZipFile::open(temp / "shop.zip");
    ASSERT_TRUE(zip);
    std::vector<std::string> names;
    for (std::uint64_t index = 0; index < zip->entry_count(); ++index) {
        const auto entry = zip->entry_info(index);
        ASSERT_TRUE(entry);
        names.push_back(entry->name);
    }
    // The order is part of the check: project files first, then the dump, and the manifest last.
    EXPECT_EQ(names,
              (std::vector<std::string>{"a/z.txt", "b.txt", ".zephrakon/database.sql", "zephrakon-backup.json"}));
    const auto dump = read_zip_member(temp / "shop.zip", ".zephrakon/database.sql", 100);
    ASSERT_TRUE(dump) << dump.error();
    EXPECT_EQ(*dump, std::optional<std::string>("SELECT 1;\n"));
    const auto read = read_backup_info(temp / "shop.zip");
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(read->database);
}

TEST(WriteBackupZip, AStopWhilePackingLeavesNoArchive)
{
    test::TempFolder temp;
    for (int index = 0; index < 20; ++index)
        temp.write("p/file-" + std::to_string(index) + ".txt", std::string(100000, 'x'));
    const auto list = collect_files(temp / "p", {});
    ASSERT_TRUE(list) << list.error();
    BackupInfo info;
    info.name = "shop";
    // Returning false asks for the stop, here once the count reaches 5 of 20 files, so packing is
    // already under way.
    const auto written = write_backup_zip(temp / "shop.zip.part", list->entries, info, std::nullopt,
                                          [](std::uint64_t files) { return files < 5; });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.refusal().code, "cancelled");
    EXPECT_EQ(written.error(), "cancelled");
    std::vector<std::string> left;
    // An empty file may stay behind; one with bytes may not. The name is tested first because
    // file_size isn't meant for a folder such as p.
    for (const auto& entry : fs::directory_iterator(temp.path()))
        if (entry.path().filename() != "p" && fs::file_size(entry.path()) > 0)
            left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty());
}

}  // namespace
}  // namespace zephrakon::core
