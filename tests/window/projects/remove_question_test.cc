// The remove question's texts in the three languages: the database choice keeps its warning, and
// the folder items follow the folder check's verdict.
#include "window/projects/remove_question.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

// Builds the project a row asks about. The name is fixed at my-shop while the expected labels say
// my_shop, so the rows also check that the hyphen becomes an underscore in the database name.
ProjectInfo project(const std::string& database, const std::string& wanted, const std::string& path)
{
    ProjectInfo info;
    info.name = "my-shop";
    info.database = database;
    info.path = path;
    // An empty wanted text leaves wants without a value, so a row can tell a database the project
    // has from one it merely asks for.
    if (!wanted.empty()) {
        // The value has to exist before its database field is set: writing through -> on an empty
        // optional is undefined behaviour.
        info.wants = ProjectWants{};
        info.wants->database = wanted;
    }
    return info;
}

TEST(RemoveQuestion, TheDatabaseChoiceWarnsInEveryLanguage)
{
    const struct {
        const char* name;
        UiLanguage language;
        const char* heading;
        const char* database;
    } rows[] = {
        {"English", UiLanguage::english, "Remove my-shop from Zephrakon?",
         "Also delete its database my_shop and its user (this can't be undone)"},
        {"Arabic", UiLanguage::arabic, "أتريد إزالة \u202Amy-shop\u202C من \u202AZephrakon\u202C؟",
         "احذف أيضًا قاعدة بياناته \u202Amy_shop\u202C ومستخدمها (لا يمكن التراجع عن ذلك)"},
        {"Central Kurdish", UiLanguage::central_kurdish, "\u202Amy-shop\u202C لە \u202AZephrakon\u202C لاببرێت؟",
         "هەروەها بنکەدراوەی \u202Amy_shop\u202C و بەکارهێنەرەکەی بسڕەوە (ناگەڕێتەوە)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto question = remove_question(project("mariadb-11.4", "", ""), row.language, FolderVerdict::nothing);
        EXPECT_EQ(question.caption, "Zephrakon");
        EXPECT_EQ(question.heading, row.heading);
        EXPECT_EQ(question.delete_database_label, row.database);
    }
    auto arabic = remove_question(project("mariadb-11.4", "", ""), UiLanguage::arabic, FolderVerdict::nothing);
    EXPECT_EQ(arabic.body, "يبقى مجلده حيث هو؛ ويمكنك إضافته مجددًا في أي وقت.");
    EXPECT_EQ(arabic.remove_label, "إزالة");
    EXPECT_EQ(arabic.cancel_label, "إلغاء");
}

TEST(RemoveQuestion, OptionalItemsFollowTheDatabaseAndTheVerdict)
{
    // The flags database and note say whether that item is offered; folder_line is compared as a
    // whole text because it carries the path.
    const struct {
        const char* name;
        ProjectInfo project;
        FolderVerdict verdict;
        bool database;
        const char* folder_line;
        bool note;
    } rows[] = {
        {"no database, no folder check", project("", "", "/w/my-shop"), FolderVerdict::nothing, false, "", false},
        {"a wanted MariaDB", project("", "mariadb-10.11", ""), FolderVerdict::nothing, true, "", false},
        {"another database kind", project("postgres-16", "", ""), FolderVerdict::nothing, false, "", false},
        {"the folder may go to the Trash", project("", "", "/w/my-shop"), FolderVerdict::move_to_trash, false,
         "Folder: /w/my-shop", false},
        {"a Trash but no folder", project("", "", ""), FolderVerdict::move_to_trash, false, "", false},
        {"a drive without Trash", project("", "", "/w/my-shop"), FolderVerdict::no_trash, false, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto question = remove_question(row.project, UiLanguage::english, row.verdict);
        // The flag says the choice is offered and empty() says the reverse, hence the negation. A
        // MariaDB that is merely wanted offers it; postgres-16 doesn't.
        EXPECT_EQ(question.delete_database_label.empty(), !row.database);
        EXPECT_EQ(question.folder_line, row.folder_line);
        // The Trash choice and the line naming the folder come together or not at all: a
        // move_to_trash verdict with an empty path gives neither.
        EXPECT_EQ(question.recycle_label.empty(), question.folder_line.empty());
        EXPECT_EQ(question.no_trash_note,
                  row.note ? "This drive has no Trash, so Zephrakon won't delete the folder." : "");
    }
}

}  // namespace
}  // namespace zephrakon::window
