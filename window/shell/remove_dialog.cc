/*
 * Builds the question asked before a project is removed, runs it modally and hands back the user's
 * choices. The layout takes only the optional items whose texts are filled, and the message
 * handler finds them again by the same numbers, 101 to 106. The handler writes the choices into
 * the shared state, and they reach the caller's outputs only after an IDOK ending.
 */
#include "window/shell/remove_dialog.h"

#include "platform/ui/window_messages.h"
#include "window/shell/dialog_buttons.h"

namespace zephrakon::window {

namespace {

using namespace platform;

constexpr int RemoveButton = 100;
constexpr std::uint32_t Checkbox = BS_AUTOCHECKBOX | BS_TOP | BS_MULTILINE | WS_TABSTOP;

}  // namespace

DialogTemplate remove_dialog_template(const RemoveQuestion& question, bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(280, 0, right_to_left);
    dialog.add_item(101, DialogItemKind::label, 10, 10, 260, 24, SS_NOPREFIX);
    dialog.add_item(102, DialogItemKind::label, 10, 38, 260, 18, SS_NOPREFIX);
    // The next free row, moved down by each optional item: with the database box and the recycle
    // box it goes 60, 84, 134, and without options the buttons start at 60.
    int y = 60;
    if (!question.delete_database_label.empty()) {
        dialog.add_item(103, DialogItemKind::button, 10, y, 260, 20, Checkbox);
        y += 24;
    }
    if (!question.recycle_label.empty()) {
        dialog.add_item(104, DialogItemKind::button, 10, y, 260, 20, Checkbox);
        dialog.add_item(105, DialogItemKind::label, 22, y + 20, 248, 26, SS_NOPREFIX | SS_EDITCONTROL);
        y += 50;
    } else if (!question.no_trash_note.empty()) {
        // The note takes the place of the recycle box, so a filled recycle label hides it.
        dialog.add_item(106, DialogItemKind::label, 10, y, 260, 18, SS_NOPREFIX);
        y += 22;
    }
    end_buttons(dialog, RemoveButton, 0, BS_DEFPUSHBUTTON, y);
    return dialog;
}

std::int64_t remove_dialog_proc(RemoveDialogState& state, DialogHost& host, std::uint32_t message, std::uint64_t wparam)
{
    const RemoveQuestion& texts = state.question;
    if (message == WM_INITDIALOG) {
        host.set_caption(texts.caption);
        host.set_item_text(101, texts.heading);
        host.set_item_text(102, texts.body);
        // Items 103 to 106 are addressed without repeating the template's conditions, even when
        // the layout left them out.
        host.set_item_text(103, texts.delete_database_label);
        host.set_item_text(104, texts.recycle_label);
        host.set_item_text(105, texts.folder_line);
        host.set_item_text(106, texts.no_trash_note);
        host.set_item_text(RemoveButton, texts.remove_label);
        host.set_item_text(IDCANCEL, texts.cancel_label);
        host.set_heading(101);
        // The safe answer is the default.
        host.set_default(IDCANCEL);
        // By the Win32 rule, answering 0 to WM_INITDIALOG says that the handler has placed the
        // focus itself.
        host.focus_item(IDCANCEL);
        return 0;
    }
    // BN_CLICKED is 0, so the IDCANCEL command that Win32 sends for Escape passes this test as
    // well.
    if (message != WM_COMMAND || high_word(wparam) != BN_CLICKED) {
        return 0;
    }
    if (low_word(wparam) == RemoveButton) {
        // The boxes are read before the dialog ends, while its items still exist.
        state.delete_database = host.checked(103);
        state.recycle_folder = host.checked(104);
        host.end(IDOK);
    } else if (low_word(wparam) == IDCANCEL) {
        state.delete_database = false;
        state.recycle_folder = false;
        host.end(0);
    }
    return 0;
}

bool ask_remove_project(NativeWindow* owner, bool right_to_left, const RemoveQuestion& question, bool& delete_database,
                        bool& recycle_folder)
{
    delete_database = false;
    recycle_folder = false;
    // The handler reaches this state by reference, which holds because the modal call returns
    // before the state goes out of scope.
    RemoveDialogState state{question, false, false};
    const DialogTemplate dialog = remove_dialog_template(question, right_to_left);
    const int answer = run_modal_dialog(owner, dialog,
                                        [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam,
                                            std::int64_t) { return remove_dialog_proc(state, host, message, wparam); });
    if (answer != IDOK) {
        return false;
    }
    delete_database = state.delete_database;
    recycle_folder = state.recycle_folder;
    return true;
}

}  // namespace zephrakon::window
