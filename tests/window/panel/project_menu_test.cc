// The project row's and the Shared sites card's context menus: their entries, what can be
// chosen, their texts and icons, and the choice menus' ids.
#include "window/panel/project_menu.h"

#include <set>

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using window::ProjectInfo;
using window::ProjectState;
using window::UiTextId;

// The starting point the tests alter: it has a local address and a folder, so no entry is greyed
// for want of either.
ProjectInfo running_project()
{
    ProjectInfo project;
    project.name = "shop";
    project.state = ProjectState::running;
    project.address = "https://shop.localhost";
    project.path = "/home/me/shop";
    return project;
}

// The enabled flags of the entries in order, separators as '-'.
std::string enabled_pattern(const std::vector<MenuItem>& items)
{
    std::string pattern;
    // The separator is tested first, so its own enabled flag never shows in the pattern.
    for (const auto& item : items)
        pattern += item.command == MenuCommand::separator ? '-' : item.enabled ? 'y' : 'n';
    return pattern;
}

// The rows pin which fact greys which entries. The address and a running state govern browser and
// copy, the folder governs folder, terminal, editor, back up and restore, and the connection
// governs the entries after the first separator.
TEST(ProjectMenuTest, EntriesFollowTheProjectAndTheConnection)
{
    struct Row {
        const char* name;
        ProjectState state;
        std::string address;
        std::string path;
        // Filled by position: the third flag is false in the "not connected" row, the fourth true
        // in the "busy" row, and the fifth false where the folder is missing on disk.
        ProjectMenuFlags flags;
        std::string editor;
        std::string pattern;  // browser, folder, terminal, editor, copy, -, switch, keep, -, rename, back up, restore,
                              // -, remove
    };
    // An empty path and a folder missing on disk differ: both grey folder and terminal, but back
    // up and restore stay enabled while the path is known. The editor entry stays enabled without
    // a folder when no editor is set, since it then offers the choice of one.
    const Row rows[] = {
        {"running and connected",
         ProjectState::running,
         "https://shop.localhost",
         "/p",
         {true, false, true, false, true},
         "",
         "yyyyy-yy-yyy-y"},
        {"with an editor",
         ProjectState::running,
         "https://shop.localhost",
         "/p",
         {true, false, true, false, true},
         "VS Code",
         "yyyyy-yy-yyy-y"},
        {"no folder",
         ProjectState::running,
         "https://shop.localhost",
         "",
         {true, false, true, false, false},
         "VS Code",
         "ynnny-yy-ynn-y"},
        {"no folder, no editor: choosing one stays",
         ProjectState::running,
         "https://shop.localhost",
         "",
         {true, false, true, false, false},
         "",
         "ynnyy-yy-ynn-y"},
        {"the folder is missing on disk",
         ProjectState::running,
         "https://shop.localhost",
         "/p",
         {true, false, true, false, false},
         "VS Code",
         "ynnny-yy-yyy-y"},
        {"off: no address", ProjectState::off, "", "/p", {false, false, true, false, true}, "", "nyyyn-yy-yyy-y"},
        {"needs a download", ProjectState::needs_download, "https://shop.localhost", "/p", {}, "", "nnnyn-nn-nnn-n"},
        {"problem",
         ProjectState::problem,
         "https://shop.localhost",
         "/p",
         {true, false, true, false, true},
         "",
         "nyyyn-yy-yyy-y"},
        {"not a local address",
         ProjectState::running,
         "https://example.com",
         "/p",
         {true, false, true, false, true},
         "",
         "nyyyn-yy-yyy-y"},
        {"not connected",
         ProjectState::running,
         "https://shop.localhost",
         "/p",
         {true, false, false, false, true},
         "",
         "yyyyy-nn-nnn-n"},
        {"busy",
         ProjectState::running,
         "https://shop.localhost",
         "/p",
         {true, false, true, true, true},
         "",
         "yyyyy-nn-nnn-n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Built afresh for each row, so nothing carries over from the row before.
        ProjectInfo project = running_project();
        project.state = row.state;
        project.address = row.address;
        project.path = row.path;
        EXPECT_EQ(enabled_pattern(project_menu_items(project, row.flags, row.editor)), row.pattern);
    }
}

// The menu has four entries with a separator third. Settings stays enabled even when the sites
// need a download and have no folder, so it can still be reached then.
TEST(ProjectMenuTest, TheSharedSitesMenuOpensTheirAddressAndFolder)
{
    window::SharedSitesInfo shared;
    shared.address = "http://localhost:8080/";
    shared.dir = "/home/me/www";
    shared.state = "running";
    EXPECT_EQ(enabled_pattern(shared_menu_items(shared)), "yy-y");
    shared.state = "needs_download";
    shared.dir.clear();
    EXPECT_EQ(enabled_pattern(shared_menu_items(shared)), "nn-y");
    // Index 3 counts the separator at index 2.
    EXPECT_EQ(shared_menu_items(shared)[3].command, MenuCommand::settings);
}

// choice_id and chosen_index must undo each other for a list of 300. No id may be 0, because
// chosen_index reads 0 as nothing chosen.
TEST(ProjectMenuTest, EveryChoiceOfALongListHasAnIdOfItsOwn)
{
    std::set<int> ids;
    for (std::size_t index = 0; index < 300; ++index) {
        auto id = choice_id(index);
        // The set's insert reports false for a value it already holds, which is how a repeated id
        // is caught.
        EXPECT_TRUE(ids.insert(id).second) << index;
        EXPECT_NE(id, 0);
        EXPECT_EQ(chosen_index(id, 300), index);
    }
    EXPECT_EQ(chosen_index(0, 300), std::nullopt);
    // An id beyond the list gives no index, so a caller can't be led past the end of its 300
    // items; negative ids are refused likewise.
    EXPECT_EQ(chosen_index(301, 300), std::nullopt);
    EXPECT_EQ(chosen_index(-5, 300), std::nullopt);
}

// The first flag picks the switch entry's text, and the second sets the tick on the keep running
// entry.
TEST(ProjectMenuTest, SwitchAndKeepRunningShowWhatTheRowShows)
{
    auto items = project_menu_items(running_project(), {true, true, true, false, true}, "");
    // The count includes the separators at 5, 8 and 12. Stopping here on a mismatch keeps the
    // indexing below within the vector.
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[6], (MenuItem{MenuCommand::turn_on_off, UiTextId::turn_off, true, false}));
    EXPECT_EQ(items[7], (MenuItem{MenuCommand::keep_running, UiTextId::main_keep_running, true, true}));
    items = project_menu_items(running_project(), {false, false, true, false, true}, "");
    EXPECT_EQ(items[6].text, UiTextId::turn);
    EXPECT_FALSE(items[7].checked);
}

// Goes from the built entries to what the user sees and back again: text and icon for an entry,
// then the command for a chosen id.
TEST(ProjectMenuTest, TextsIconsAndTheChosenId)
{
    auto items = project_menu_items(running_project(), {true, false, true, false, true}, "VS Code");
    auto english = window::UiLanguage::english;
    EXPECT_EQ(menu_item_text(items[0], english, "VS Code"), "Open in browser");
    EXPECT_EQ(menu_item_text(items[2], english, "VS Code"), "Open terminal");
    EXPECT_EQ(menu_item_text(items[3], english, "VS Code"), "Open in VS Code");
    // The Latin name is wrapped in U+202A and U+202C, the left-to-right embedding and its end, so
    // it keeps its order inside right-to-left text.
    EXPECT_EQ(menu_item_text(items[3], window::UiLanguage::arabic, "VS Code"), "فتح في \u202AVS Code\u202C");
    EXPECT_EQ(menu_item_text(items[6], english, "VS Code"), "Turn off");
    EXPECT_EQ(menu_item_text(items[9], english, "VS Code"), "Rename…");
    EXPECT_EQ(menu_item_text(items[13], english, "VS Code"), "Remove from Zephrakon…");
    // An empty editor name goes to both calls: the same entry then asks for a choice instead of
    // naming an editor.
    auto unknown = project_menu_items(running_project(), {true, false, true, false, true}, "");
    EXPECT_EQ(menu_item_text(unknown[3], english, ""), "Choose a code editor…");

    EXPECT_EQ(menu_item_icon(MenuCommand::open_terminal), 2);
    EXPECT_EQ(menu_item_icon(MenuCommand::copy_address), 5);
    EXPECT_EQ(menu_item_icon(MenuCommand::keep_running), std::nullopt);
    EXPECT_EQ(menu_item_icon(MenuCommand::remove), 7);

    // The id isn't the entry's position: 4 finds the terminal entry, which stands at index 2. Ids
    // that match no entry, such as 0 and 99, give no command.
    EXPECT_EQ(chosen_command(items, 4), MenuCommand::open_terminal);
    EXPECT_EQ(chosen_command(items, 0), std::nullopt);
    EXPECT_EQ(chosen_command(items, 99), std::nullopt);
    EXPECT_EQ(chosen_command(items, 13), MenuCommand::remove);
    // The false third flag greys the entries after the first separator. The id is looked up in the
    // list as built, so a greyed entry yields nothing even when its id arrives.
    items = project_menu_items(running_project(), {true, false, false, false, true}, "");
    EXPECT_EQ(chosen_command(items, 7), std::nullopt) << "a greyed entry can't be chosen";
}

}  // namespace
}  // namespace zephrakon::window
