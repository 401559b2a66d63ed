// The project row's context menu: its entries, what can be chosen, their texts and icons.
#include "window/main/project_menu.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using window::ProjectInfo;
using window::ProjectState;
using window::UiTextId;

// A project with a local address and a folder, so the tests grey entries by changing one thing at
// a time.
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

TEST(ProjectMenuTest, EntriesFollowTheProjectAndTheConnection)
{
    struct Row {
        const char* name;
        ProjectState state;
        std::string address;
        std::string path;
        // In order: the project is on, it is kept running, the service is connected, the project
        // is busy. The last two decide whether the switch and keep-running entries can be chosen.
        ProjectMenuFlags flags;
        // An empty name leaves the editor entry out instead of greying it, so the pattern has
        // seven characters and not eight.
        std::string editor;
        std::string pattern;  // browser, folder, terminal, [editor,] copy, -, switch, keep
    };
    // Browser and copy are greyed together, by the state or by the address; a missing folder greys
    // folder, terminal and editor, as in "ynnny-yy". The download row passes {}, so its connected
    // flag is false as well.
    const Row rows[] = {
        {"running and connected",
         ProjectState::running,
         "https://shop.localhost",
         "/p",
         {true, false, true, false},
         "",
         "yyyy-yy"},
        {"with an editor",
         ProjectState::running,
         "https://shop.localhost",
         "/p",
         {true, false, true, false},
         "VS Code",
         "yyyyy-yy"},
        {"no folder",
         ProjectState::running,
         "https://shop.localhost",
         "",
         {true, false, true, false},
         "VS Code",
         "ynnny-yy"},
        {"off: no address", ProjectState::off, "", "/p", {false, false, true, false}, "", "nyyn-yy"},
        {"needs a download", ProjectState::needs_download, "https://shop.localhost", "/p", {}, "", "nyyn-nn"},
        {"problem", ProjectState::problem, "https://shop.localhost", "/p", {true, false, true, false}, "", "nyyn-yy"},
        {"not a local address",
         ProjectState::running,
         "https://example.com",
         "/p",
         {true, false, true, false},
         "",
         "nyyn-yy"},
        {"not connected",
         ProjectState::running,
         "https://shop.localhost",
         "/p",
         {true, false, false, false},
         "",
         "yyyy-nn"},
        {"busy", ProjectState::running, "https://shop.localhost", "/p", {true, false, true, true}, "", "yyyy-nn"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh project for each row keeps one row's values out of the next.
        ProjectInfo project = running_project();
        project.state = row.state;
        project.address = row.address;
        project.path = row.path;
        EXPECT_EQ(enabled_pattern(project_menu_items(project, row.flags, row.editor)), row.pattern);
    }
}

TEST(ProjectMenuTest, SwitchAndKeepRunningShowWhatTheRowShows)
{
    auto items = project_menu_items(running_project(), {true, true, true, false}, "");
    // Stops the test before items[5] and items[6] are read from a shorter list. Without an editor
    // the switch is at 5 and keep running at 6.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[5], (MenuItem{MenuCommand::turn_on_off, UiTextId::turn_off, true, false}));
    EXPECT_EQ(items[6], (MenuItem{MenuCommand::keep_running, UiTextId::main_keep_running, true, true}));
    items = project_menu_items(running_project(), {false, false, true, false}, "");
    EXPECT_EQ(items[5].text, UiTextId::turn);
    EXPECT_FALSE(items[6].checked);
}

TEST(ProjectMenuTest, TextsIconsAndTheChosenId)
{
    // The editor entry takes index 3 here, which moves the switch from 5 to 6.
    auto items = project_menu_items(running_project(), {true, false, true, false}, "VS Code");
    auto english = window::UiLanguage::english;
    EXPECT_EQ(menu_item_text(items[0], english, "VS Code"), "Open in browser");
    EXPECT_EQ(menu_item_text(items[2], english, "VS Code"), "Open terminal");
    EXPECT_EQ(menu_item_text(items[3], english, "VS Code"), "Open in VS Code");
    // U+202A and U+202C keep the Latin name left-to-right inside the right-to-left sentence.
    EXPECT_EQ(menu_item_text(items[3], window::UiLanguage::arabic, "VS Code"), "فتح في \u202AVS Code\u202C");
    EXPECT_EQ(menu_item_text(items[6], english, "VS Code"), "Turn off");

    EXPECT_EQ(menu_item_icon(MenuCommand::open_terminal), 2);
    EXPECT_EQ(menu_item_icon(MenuCommand::copy_address), 5);
    EXPECT_EQ(menu_item_icon(MenuCommand::keep_running), std::nullopt);

    // The id is not the entry's index: the terminal is items[2] but answers to 4.
    EXPECT_EQ(chosen_command(items, 4), MenuCommand::open_terminal);
    EXPECT_EQ(chosen_command(items, 0), std::nullopt);
    EXPECT_EQ(chosen_command(items, 99), std::nullopt);
    // The third flag is false, which greys both the switch and keep running.
    items = project_menu_items(running_project(), {true, false, false, false}, "");
    EXPECT_EQ(chosen_command(items, 7), std::nullopt) << "a greyed entry can't be chosen";
}

}  // namespace
}  // namespace zephrakon::window
