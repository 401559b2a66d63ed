// A modal dialog as a screen reader meets it: the dialog on an Xvfb with a session bus and an
// accessibility bus of the test's own, read through AT-SPI by a pyatspi script that presses its
// "Change…" button through the button's action (which opens a folder chooser), and reads the tree
// again once both have closed. The toolkit's warnings are counted all along.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/ui/accessible_tree.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/questions.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "tests/support/reader_display.h"
#include "tests/support/toolkit_warnings.h"

// The chooser's leftovers are passed over by their caller, which only a full unwind names.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace zephrakon::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int HeadingItem = 101;
constexpr int FolderEdit = 102;
constexpr int AlsoBox = 103;
constexpr int ChangeButton = 104;

// The chooser GTK shows; null when none is.
GtkDialog* shown_chooser()
{
    GList* windows = gtk_window_list_toplevels();
    GtkDialog* found = nullptr;
    for (GList* window = windows; window != nullptr; window = window->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(window->data) && gtk_widget_get_visible(GTK_WIDGET(window->data)))
            found = GTK_DIALOG(window->data);
    }
    g_list_free(windows);
    return found;
}

// The dialog's owner: a window whose drawing carries one drawn button for screen readers.
class OwnerWindow final : public WindowHandler, public AccessibleTree {
public:
    std::int64_t window_proc(NativeWindow&, std::uint32_t, std::uint64_t, std::int64_t) override { return 0; }

    std::optional<AccessibleNode> node(std::string_view id) override
    {
        if (id != "add")
            return std::nullopt;
        AccessibleNode button;
        button.role = AccessibleRole::push_button;
        button.name = "Add a project";
        button.rect = {10, 10, 120, 30};
        button.focusable = true;
        button.clickable = true;
        return button;
    }
    std::vector<std::string> children(std::string_view id) override
    {
        return id.empty() ? std::vector<std::string>{"add"} : std::vector<std::string>{};
    }
    std::optional<std::string> parent(std::string_view id) override
    {
        return id == "add" ? std::optional<std::string>("") : std::nullopt;
    }
    std::optional<std::string> at_point(int, int) override { return std::nullopt; }
    bool act(std::string_view, AccessibleAction) override { return false; }
    bool select(std::string_view) override { return false; }
    bool focus(std::string_view) override { return false; }
};

class DialogReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::count_toolkit_warnings();
        loop_ = test::reader_loop();
    }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(test::assert_reader_ready(loop_)); }

    static inline UiLoop* loop_ = nullptr;
    test::TempFolder folder_;
    fs::path commands_ = folder_.path() / "commands";
};

DialogTemplate move_dialog()
{
    DialogTemplate dialog;
    dialog.begin(280, 110, false);
    dialog.add_item(HeadingItem, DialogItemKind::label, 10, 10, 260, 14, SS_NOPREFIX);
    dialog.add_item(FolderEdit, DialogItemKind::edit, 10, 30, 190, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
    dialog.add_item(ChangeButton, DialogItemKind::button, 210, 30, 60, 14, WS_TABSTOP);
    dialog.add_item(AlsoBox, DialogItemKind::button, 10, 50, 260, 12, BS_AUTOCHECKBOX | WS_TABSTOP);
    dialog.add_item(IDOK, DialogItemKind::button, 144, 86, 60, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    dialog.add_item(IDCANCEL, DialogItemKind::button, 210, 86, 60, 14, WS_TABSTOP);
    return dialog;
}

// A reader's press of a button that opens a folder chooser returns at once, the chooser and the
// dialog close again, and reading the tree afterwards hands out no object of the closed dialog:
// nothing logs a warning all along. The dialog reads by its heading, its controls with their
// names and states, and its drawing behind them is no focusable pane.
TEST_F(DialogReaderTest, AReadersPressOpensAChooserAndTheClosedDialogLeavesNothingBehind)
{
    const fs::path output = folder_.path() / "reader.txt";
    auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/platform/ui/dialog_reader.py",
                                     {std::to_string(::getpid()), commands_.string()}, output);
    ASSERT_TRUE(reader);
    OwnerWindow owner_tree;
    WindowOptions options;
    options.title = "Projects";
    auto owner = NativeWindow::create(owner_tree, options);
    ASSERT_TRUE(owner) << owner.error();
    auto surface = AccessibleSurface::create(**owner, owner_tree);
    (*owner)->show(ShowState::normal);
    std::optional<std::string> chosen;
    bool chooser_closed = false;
    const int answer = run_modal_dialog(
        owner->get(), move_dialog(), [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) {
            if (message == WM_INITDIALOG) {
                // Named by its heading for a screen reader, while the caption is the program's.
                host.set_caption("Zephrakon");
                host.set_item_text(HeadingItem, "Move shop");
                host.set_heading(HeadingItem);
                host.set_item_text(FolderEdit, "/srv/shop");
                host.set_item_access(FolderEdit, "Folder", "Where the project goes");
                host.set_item_text(ChangeButton, "Change…");
                host.set_item_text(AlsoBox, "Also move its database");
                host.set_item_text(IDOK, "Move");
                host.set_item_text(IDCANCEL, "Cancel");
                host.enable_item(IDOK, false);
                host.window()->set_timer(1, 20);
            } else if (message == WM_COMMAND && low_word(wparam) == ChangeButton) {
                chosen = choose_folder(host.window(), "Choose a folder", folder_.path().string());
            } else if (message == WM_COMMAND && low_word(wparam) == IDCANCEL) {
                host.end(IDCANCEL);
            } else if (message == WM_TIMER) {
                const std::string word = test::take_reader_command(commands_);
                if (word == "close-nested") {
                    if (GtkDialog* chooser = shown_chooser())
                        gtk_dialog_response(chooser, GTK_RESPONSE_CANCEL);
                    chooser_closed = true;
                } else if (word == "close") {
                    press_key(*host.window(), VK_ESCAPE);
                } else if (!reader->running()) {
                    host.end(-2);
                }
            }
            return std::int64_t{0};
        });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_TRUE(chooser_closed);
    EXPECT_EQ(chosen, std::optional<std::string>(""));
    ASSERT_TRUE(loop_->run_until([&] { return !reader->running(); }, 90s));
    EXPECT_EQ(test::read_text(output),
              "frame Move shop\n"
              "  text Folder [enabled focusable] help Where the project goes\n"
              "  push button Change… [enabled focusable]\n"
              "  check box Also move its database [enabled focusable]\n"
              "  push button Move [focusable]\n"
              "  push button Cancel [enabled focusable]\n"
              "pressed Change: True\n"
              "nested dialog shown while the action had returned: True\n"
              "dialog gone: True\n"
              "owner: push button Add a project [enabled focusable]\n"
              "read the tree again\n");
    EXPECT_EQ(test::toolkit_warnings(), "");
}

}  // namespace
}  // namespace zephrakon::platform
