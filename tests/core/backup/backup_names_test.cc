/*
 * Checks the names and places chosen for backups, copies and kept dumps, and the path rules for a
 * backup job. Name choices are tested both with free names and with taken ones, where a number is
 * added. The path tests use real files and a symbolic link, because the answers depend on what is
 * on disk.
 */
#include "core/backup/backup_names.h"

#include <gtest/gtest.h>

#include "core/backup/job_paths.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

TEST(BackupNames, TimesAndTheDefaultFile)
{
    const LocalTime time{2026, 12, 20, 9, 5};
    EXPECT_EQ(backup_time_text(time), "2026-12-20 09:05");
    EXPECT_EQ(file_time_text(time), "2026-12-20 0905");
    EXPECT_EQ(backup_file_name("shop", time), "shop 2026-12-20 0905.zip");
}

TEST(BackupNames, DefaultFolderIsInTheDocumentsFolder)
{
    test::TempFolder home;
    test::EnvironmentGuard environment;
    environment.set("HOME", home.path().string());
    // If this were set, the user-dirs.dirs file would be looked for in that folder instead of in
    // .config under HOME.
    environment.unset("XDG_CONFIG_HOME");
    EXPECT_EQ(default_backups_dir(), home / "Documents" / "Zephrakon Backups");
    home.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(default_backups_dir(), home / "Dokumente" / "Zephrakon Backups");
    environment.unset("HOME");
    EXPECT_FALSE(default_backups_dir());
}

TEST(BackupNames, CopyName)
{
    const std::string long_name = std::string(57, 'a') + "-bcdef";  // 63 characters, a dash at the cut
    struct Row {
        const char* name;
        std::string project;
        std::vector<std::string> taken;
        std::string expected;
    };
    // A copy's name stays within 63 characters. "-copy" takes 5, which leaves 58 of the long name:
    // 57 letters and the dash. That dash is dropped as well, so the result has 62 characters and
    // no double dash. A name of dashes alone has nothing left and becomes "project".
    const Row rows[] = {
        {"free", "shop", {}, "shop-copy"},
        {"first taken", "shop", {"shop-copy"}, "shop-copy-2"},
        {"cut to fit", long_name, {}, std::string(57, 'a') + "-copy"},
        {"only dashes", "---", {}, "project-copy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(copy_name(row.project,
                            [&](const std::string& candidate) {
                                return std::find(row.taken.begin(), row.taken.end(), candidate) != row.taken.end();
                            }),
                  row.expected);
    }
    EXPECT_EQ(copy_name("shop", {}), "shop-copy");
    // When every candidate is taken the search gives up and returns the first one, so a returned
    // name isn't proof that it is free.
    EXPECT_EQ(copy_name("shop", [](const std::string&) { return true; }), "shop-copy");
}

TEST(KeepFile, TakesTheFirstFreeNameAndFallsBackToTheNextFolder)
{
    test::TempFolder temp;
    temp.write("kept/base.sql", "1");
    temp.write("kept/base 2.sql", "2");
    const fs::path dump = temp.write("work/database.sql", "today");
    // base.sql and "base 2.sql" exist, so the number goes on to 3 and neither is overwritten. The
    // dump is moved, not copied.
    const auto kept = keep_file(dump, {temp / "kept"}, "base", "sql");
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(*kept, temp / "kept/base 3.sql");
    EXPECT_EQ(test::read_text(temp / "kept/base 3.sql"), "today");
    EXPECT_FALSE(fs::exists(dump));

    const fs::path again = temp.write("work/database.sql", "again");
    temp.write("blocked", "a file where a folder should be");
    // No folder can be made at "blocked", where a file stands, so the second one is created and
    // used.
    const auto kept_again = keep_file(again, {temp / "blocked", temp / "saved"}, "base", "sql");
    ASSERT_TRUE(kept_again) << kept_again.error();
    EXPECT_EQ(*kept_again, temp / "saved/base.sql");
}

TEST(JobPaths, FullZipPathsAndFolders)
{
    struct Row {
        const char* name;
        fs::path path;
        bool expected;
    };
    const Row rows[] = {
        {"relative", "backups/shop.zip", false},
        {"only .zip", "/backups/.zip", false},
        {"a tar", "/backups/shop.tar", false},
        {"upper case", "/backups/Backup.ZIP", true},
        {"plain", "/backups/shop 2026-12-20 0905.zip", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_full_zip_path(row.path), row.expected);
    }

    test::TempFolder temp;
    fs::create_directories(temp / "shop/sub");
    fs::create_symlink(temp / "shop", temp / "alias");
    // Paths are compared after resolving ".." and links, though x.zip itself doesn't exist. Whole
    // components count: shop-old begins with the same letters as shop but lies outside it.
    EXPECT_TRUE(is_inside_folder(temp / "shop/sub/../x.zip", temp / "shop/"));
    EXPECT_TRUE(is_inside_folder(temp / "alias/x.zip", temp / "shop"));
    EXPECT_FALSE(is_inside_folder(temp / "shop-old/x.zip", temp / "shop"));
    EXPECT_FALSE(is_inside_folder(temp / "shop/../x.zip", temp / "shop"));
}

TEST(JobPaths, FreeFileNames)
{
    test::TempFolder temp;
    temp.write("a", "");
    temp.write("a 2", "");
    EXPECT_EQ(free_file_name(temp.path(), "a", ""), temp / "a 3");
    for (int number = 3; number <= 99; ++number)
        temp.write("a " + std::to_string(number), "");
    const std::string last = free_file_name(temp.path(), "a", "").filename().string();
    // With 2 to 99 taken, counting stops: "a 100" would have only 5 characters, and a much longer
    // name is expected.
    EXPECT_TRUE(last.starts_with("a 1")) << last;
    EXPECT_GT(last.size(), 10u);
}

}  // namespace
}  // namespace zephrakon::core
