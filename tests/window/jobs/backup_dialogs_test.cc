#include "window/jobs/backup_dialogs.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

std::vector<int> ids(const platform::DialogTemplate& dialog)
{
    std::vector<int> found;
    for (const auto& item : dialog.items)
        found.push_back(item.id);
    return found;
}

TEST(BackupDialogs, TheBackupQuestionGrowsWithTheDatabaseAndThePackageFolders)
{
    BackupPlan plain;
    plain.name = "site";
    const auto small = backup_dialog_template(plain, false);
    EXPECT_EQ(ids(small), (std::vector<int>{101, 102, 103, 104, 105, 109, 1, 2}));
    BackupPlan full = plain;
    full.database = "site";
    full.folders = {{"vendor", 10}, {"node_modules", 20}};
    const auto large = backup_dialog_template(full, true);
    EXPECT_EQ(ids(large), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 130, 131, 132, 133, 109, 1, 2}));
    EXPECT_TRUE(large.right_to_left);
    EXPECT_EQ(large.height - small.height, 28 + 14 + 2 * 28);
    EXPECT_EQ(ids(restore_dialog_template(false, false)),
              (std::vector<int>{101, 102, 103, 104, 106, 107, 110, 111, 112, 1, 2}));
    EXPECT_EQ(ids(restore_dialog_template(true, false)).size(), 13u);
}

TEST(BackupDialogs, ABackupFileProposesAProjectName)
{
    const std::pair<const char*, const char*> rows[] = {
        {"/b/Shop 2024-12-01.zip", "shop-2024-12-01"},
        {"/b/blog.ZIP", "blog"},
        {"/b/--My__Site--.zip", "my-site"},
        {"/b/notes.zip.bak", "notes-zip-bak"},
        {"", ""},
    };
    for (const auto& [file, name] : rows) {
        SCOPED_TRACE(file);
        EXPECT_EQ(name_from_backup_file(file), name);
    }
}

}  // namespace
}  // namespace zephrakon::window
