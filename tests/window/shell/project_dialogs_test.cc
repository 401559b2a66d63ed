/*
 * Checks the remove and rename dialogs at three levels: the templates' size and items, the dialog
 * procedures driven by hand through a fake host, and real modal dialogs driven by synthetic keys.
 * Each procedure keeps its outcome in a state object that the caller owns and reads after the
 * dialog ends. The modal tests block until the dialog closes, so their input is sent from a timer
 * started during WM_INITDIALOG.
 */
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/fake_dialog_host.h"
#include "window/shell/remove_dialog.h"
#include "window/shell/rename_dialog.h"

namespace zephrakon::window {
namespace {

using namespace platform;

// A set ignores order and hides repeated ids, so this shows which items are present; the order is
// covered by the keyboard tests below.
std::set<int> ids(const DialogTemplate& dialog)
{
    std::set<int> all;
    for (const DialogItem& item : dialog.items)
        all.insert(item.id);
    return all;
}

// An optional text left empty means that its item is not wanted, so the flags decide which items
// the template gets.
RemoveQuestion remove_texts(bool database, bool recycle, bool note)
{
    RemoveQuestion question{
        "Zephrakon", "Remove hello from Zephrakon?", "Its folder stays where it is.", "Remove", "Cancel", "", "", "",
        ""};
    if (database)
        question.delete_database_label = "Also delete its database hello";
    if (recycle) {
        question.recycle_label = "Also move the project folder to the Trash";
        question.folder_line = "Folder: /home/me/hello";
    }
    if (note)
        question.no_trash_note = "This drive has no Trash.";
    return question;
}

TEST(ProjectDialogsTest, RemoveDialogGrowsWithItsOptionalItems)
{
    struct Row {
        const char* name;
        bool database, recycle, note;
        int height;
        std::set<int> items;
    };
    // From a base of 90, the database box adds 24 and the note 22. With everything asked for, the
    // height is 90 + 24 + 50 = 164: the Trash box and its folder line take 50, and the note (106)
    // is left out because the Trash is offered.
    const Row rows[] = {
        {"nothing optional", false, false, false, 90, {2, 100, 101, 102}},
        {"everything", true, true, true, 164, {2, 100, 101, 102, 103, 104, 105}},
        {"the note without the Trash", false, false, true, 112, {2, 100, 101, 102, 106}},
        {"database only", true, false, false, 114, {2, 100, 101, 102, 103}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DialogTemplate dialog = remove_dialog_template(remove_texts(row.database, row.recycle, row.note), false);
        EXPECT_EQ(dialog.width, 280);
        EXPECT_EQ(dialog.height, row.height);
        EXPECT_EQ(ids(dialog), row.items);
        EXPECT_EQ(dialog.items.back().id, IDCANCEL);
        EXPECT_EQ(dialog.items.back().y, row.height - 24);
        // Cancel carries the default style, not Remove, so a hasty Enter does not remove anything.
        EXPECT_TRUE(dialog.items.back().style & BS_DEFPUSHBUTTON);
    }
    EXPECT_TRUE(remove_dialog_template(remove_texts(false, false, false), true).right_to_left);
}

TEST(ProjectDialogsTest, RenameDialogGrowsWithFolderAndDatabase)
{
    RenameQuestion question;
    // The folder choice adds 44 to the base of 120, and the database note another 22, which makes
    // 186.
    EXPECT_EQ(rename_dialog_template(question, false).height, 120);
    question.rename_folder_label = "Also rename the folder";
    EXPECT_EQ(rename_dialog_template(question, false).height, 164);
    question.database_note = "The database keeps its name.";
    const DialogTemplate dialog = rename_dialog_template(question, false);
    EXPECT_EQ(dialog.height, 186);
    const auto edit =
        std::find_if(dialog.items.begin(), dialog.items.end(), [](const DialogItem& item) { return item.id == 113; });
    ASSERT_NE(edit, dialog.items.end());
    EXPECT_EQ(edit->kind, DialogItemKind::edit);
    EXPECT_TRUE(edit->style & ES_LOWERCASE);
}

using test::FakeHost;

// WM_COMMAND carries the control's id in the low word of wparam and the notification code in the
// high word.
std::uint64_t clicked(int id)
{
    return make_wparam(static_cast<std::uint16_t>(id), BN_CLICKED);
}

TEST(ProjectDialogsTest, RemoveDefaultsToCancelAndEscapeForgetsTheTicks)
{
    RemoveDialogState state{remove_texts(true, true, false), false, false};
    FakeHost host;
    remove_dialog_proc(state, host, WM_INITDIALOG, 0);
    EXPECT_EQ(host.default_id, IDCANCEL);
    EXPECT_EQ(host.focused, IDCANCEL);
    EXPECT_EQ(host.texts[105], "Folder: /home/me/hello");
    host.set_checked(103, true);
    // The box is ticked in the host, but Cancel must not copy the tick into the state; the caller
    // would otherwise find a deletion that was called off.
    remove_dialog_proc(state, host, WM_COMMAND, clicked(IDCANCEL));
    EXPECT_EQ(host.result, 0);
    EXPECT_FALSE(state.delete_database);

    // A fresh host starts without the earlier tick, while the state is reused, so a tick left over
    // from the cancelled round would show up here. Button 100 confirms, and only then are the
    // boxes read.
    FakeHost again;
    remove_dialog_proc(state, again, WM_INITDIALOG, 0);
    again.set_checked(104, true);
    remove_dialog_proc(state, again, WM_COMMAND, clicked(100));
    EXPECT_EQ(again.result, IDOK);
    EXPECT_FALSE(state.delete_database);
    EXPECT_TRUE(state.recycle_folder);
}

// Plays the caller's name check. An empty name or one with a space is an error; the current name
// "hello" is no error but is not acceptable either, so the two flags differ for it. The help text
// is the complaint for a bad name and the resulting address for a good one.
RenameQuestion check_name(const std::string& typed)
{
    RenameQuestion question;
    question.caption = "Zephrakon";
    question.heading = "Rename hello";
    question.label = "New name";
    question.ok_label = "Rename";
    question.rename_folder_label = "Also rename the folder";
    question.error = typed.empty() || typed.find(' ') != std::string::npos;
    question.acceptable = !question.error && typed != "hello";
    question.help = question.error ? "A name can't be empty or have spaces" : "https://" + typed + ".localhost";
    question.folder_line = "/home/me/" + typed;
    return question;
}

TEST(ProjectDialogsTest, RenameEnablesOkOnlyForAnAcceptableNameAndBeepsOtherwise)
{
    RenameDialogState state;
    state.check = check_name;
    state.question = check_name("hello");
    state.current_name = "hello";
    FakeHost host;
    rename_dialog_proc(state, host, WM_INITDIALOG, 0);
    EXPECT_EQ(host.texts[113], "hello");
    EXPECT_EQ(host.limits[113], 63);
    EXPECT_EQ(host.default_id, 110);
    EXPECT_FALSE(host.item_enabled(110));  // the same name
    // The click is sent straight to the procedure although the button is disabled, so the
    // procedure has to refuse by itself: it beeps, returns to the name field and sets no result.
    rename_dialog_proc(state, host, WM_COMMAND, clicked(110));
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(host.focused, 113);
    EXPECT_FALSE(host.result);

    host.texts[113] = "my site";
    // Writing into the fake's map raises no notification, so EN_CHANGE is sent by hand; the
    // procedure then reads the field and runs the check again.
    rename_dialog_proc(state, host, WM_COMMAND, make_wparam(113, EN_CHANGE));
    EXPECT_EQ(host.texts[114], "A name can't be empty or have spaces");
    // A screen reader hears the field by its label with the hint, and the box with its folder line.
    EXPECT_EQ(host.item_access(113), (std::pair<std::string, std::string>{"New name", host.texts[114]}));
    EXPECT_EQ(host.item_access(115),
              (std::pair<std::string, std::string>{"Also rename the folder", "/home/me/my site"}));
    EXPECT_EQ(host.colours[114], std::optional<std::uint32_t>(0xA4262C));

    host.texts[113] = "shop";
    rename_dialog_proc(state, host, WM_COMMAND, make_wparam(113, EN_CHANGE));
    EXPECT_TRUE(host.item_enabled(110));
    // The error colour must be taken away once the name is good, or the address would still be
    // shown as a complaint.
    EXPECT_EQ(host.colours[114], std::nullopt);
    EXPECT_EQ(host.texts[116], "/home/me/shop");
    host.set_checked(115, true);
    rename_dialog_proc(state, host, WM_COMMAND, clicked(110));
    EXPECT_EQ(host.result, IDOK);
    EXPECT_EQ(state.result_name, "shop");
    EXPECT_TRUE(state.rename_folder);
}

// Groups the tests that open a real dialog in place of the fake host.
class DialogDisplayTest : public test::DisplayTest { };

TEST_F(DialogDisplayTest, RenameFieldTypesLowerCaseUpTo63AndEscapeCancels)
{
    RenameDialogState state;
    state.check = check_name;
    state.question = check_name("hello");
    state.current_name = "hello";
    std::string typed;
    std::string long_typed;
    const DialogTemplate dialog = rename_dialog_template(state.question, false);
    const int answer = run_modal_dialog(
        nullptr, dialog, [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) {
            // By the time the timer fires the dialog is up and its loop is running. The timer is
            // stopped first, so that the typing happens once.
            if (message == WM_TIMER) {
                host.window()->kill_timer(1);
                host.set_item_text(113, "");
                host.focus_item(113);
                type_text(*host.window(), "My Shop");
                typed = host.item_text(113);
                // With 62 letters in place there is room for one more under the limit of 63: "b"
                // goes in and "c" is refused. End moves the caret behind the existing text before
                // typing.
                host.set_item_text(113, std::string(62, 'a'));
                host.focus_item(113);
                press_key(*host.window(), VK_END);
                type_text(*host.window(), "bc");
                long_typed = host.item_text(113);
                // Escape closes the dialog; without it run_modal_dialog would not return.
                press_key(*host.window(), VK_ESCAPE);
                return std::int64_t{0};
            }
            // The procedure handles the message first, so the items are filled in before the timer
            // that types into them is started.
            const std::int64_t result = rename_dialog_proc(state, host, message, wparam);
            if (message == WM_INITDIALOG) {
                host.window()->set_timer(1, 20);
            }
            return result;
        });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(typed, "my shop");
    EXPECT_EQ(long_typed, std::string(62, 'a') + "b");
}

// What a keyboard-only user meets in a dialog: the items Tab reaches from the first focus on,
// the items Shift+Tab reaches back, and whether Escape closed it.
struct KeyboardWalk {
    // The first entry is the item focused before any key is pressed, so this list is one longer
    // than backward.
    std::vector<int> forward;
    std::vector<int> backward;
    int answer = -1;
};

// Opens the dialog, walks it with Tab and back with Shift+Tab, lets before_escape do its own
// checks and then presses Escape. The given procedure must start timer 1 during WM_INITDIALOG: the
// walk begins when it fires, and without it the dialog would stay open.
KeyboardWalk walk_with_the_keyboard(const DialogTemplate& dialog, const DialogProc& procedure,
                                    const std::function<void(DialogHost&)>& before_escape)
{
    KeyboardWalk walk;
    // Both dialogs tested have four controls that take the focus, so five presses go all the way
    // round and one step further.
    constexpr int Presses = 5;
    walk.answer = run_modal_dialog(
        nullptr, dialog, [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) {
            if (message != WM_TIMER)
                return procedure(host, message, wparam, lparam);
            host.window()->kill_timer(1);
            walk.forward.push_back(host.focused_item());
            for (int press = 0; press < Presses; ++press) {
                press_key(*host.window(), VK_TAB);
                walk.forward.push_back(host.focused_item());
            }
            // The way back starts from wherever the forward walk ended, not from the first
            // control.
            for (int press = 0; press < Presses; ++press) {
                press_key(*host.window(), VK_TAB, KeyModifier::shift);
                walk.backward.push_back(host.focused_item());
            }
            before_escape(host);
            press_key(*host.window(), VK_ESCAPE);
            return std::int64_t{0};
        });
    return walk;
}

// Tab and Shift+Tab reach every control of the rename and remove dialogs in their order and come
// round again, in both reading directions; Space ticks a box rather than typing into the name, and
// Escape closes the dialog.
TEST_F(DialogDisplayTest, TheKeyboardReachesEveryControlOfRenameAndRemoveAndEscapeCloses)
{
    for (const bool right_to_left : {false, true}) {
        SCOPED_TRACE(right_to_left ? "right to left" : "left to right");
        RenameDialogState rename;
        rename.check = check_name;
        rename.question = check_name("hello");
        rename.current_name = "hello";
        std::string name_after_space;
        bool folder_ticked = false;
        const KeyboardWalk renaming = walk_with_the_keyboard(
            rename_dialog_template(rename.question, right_to_left),
            [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) {
                const std::int64_t result = rename_dialog_proc(rename, host, message, wparam);
                if (message == WM_INITDIALOG) {
                    host.set_item_text(113, "outlet");  // an acceptable name: Rename can be pressed
                    host.focus_item(113);
                    host.window()->set_timer(1, 20);
                }
                return result;
            },
            [&](DialogHost& host) {
                // The walk has left the focus elsewhere, so it is put back on the name; one Tab
                // then reaches the folder box, where Space must tick it and leave the name alone.
                host.focus_item(113);
                press_key(*host.window(), VK_TAB);
                press_key(*host.window(), VK_SPACE);
                folder_ticked = host.checked(115);
                name_after_space = host.item_text(113);
            });
        EXPECT_EQ(renaming.forward, (std::vector<int>{113, 115, 110, IDCANCEL, 113, 115}));
        // The forward walk ended on 115, so the first Shift+Tab gives 113 and the next wraps round
        // to Cancel.
        EXPECT_EQ(renaming.backward, (std::vector<int>{113, IDCANCEL, 110, 115, 113}));
        EXPECT_TRUE(folder_ticked);
        EXPECT_EQ(name_after_space, "outlet");
        EXPECT_EQ(renaming.answer, 0);

        RemoveDialogState remove{remove_texts(true, true, false), false, false};
        const KeyboardWalk removing = walk_with_the_keyboard(
            remove_dialog_template(remove.question, right_to_left),
            [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) {
                const std::int64_t result = remove_dialog_proc(remove, host, message, wparam);
                if (message == WM_INITDIALOG)
                    host.window()->set_timer(1, 20);
                return result;
            },
            [](DialogHost&) {});
        // The procedure itself puts the first focus on Cancel, so this walk starts there without a
        // call to focus_item.
        EXPECT_EQ(removing.forward, (std::vector<int>{IDCANCEL, 103, 104, 100, IDCANCEL, 103}));
        EXPECT_EQ(removing.backward, (std::vector<int>{IDCANCEL, 100, 104, 103, IDCANCEL}));
        EXPECT_EQ(removing.answer, 0);
    }
}

TEST_F(DialogDisplayTest, EnterInTheRemoveDialogPressesCancel)
{
    RemoveDialogState state{remove_texts(true, false, false), false, false};
    const DialogTemplate dialog = remove_dialog_template(state.question, true);
    const int answer = run_modal_dialog(
        nullptr, dialog, [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) {
            if (message == WM_TIMER) {
                host.window()->kill_timer(1);
                // Ticked so that the last check means something: had Enter pressed Remove,
                // delete_database would have become true.
                host.set_checked(103, true);
                press_key(*host.window(), VK_RETURN);
                return std::int64_t{0};
            }
            const std::int64_t result = remove_dialog_proc(state, host, message, wparam);
            if (message == WM_INITDIALOG) {
                host.window()->set_timer(1, 20);
            }
            return result;
        });
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(state.delete_database);
}

}  // namespace
}  // namespace zephrakon::window
