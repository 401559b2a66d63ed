/*
 * Asks for a project's new name and runs the caller's check on it while the user types. The check
 * runs once before the dialog exists, to choose the layout, then at the start, at each change of
 * the name field and again on the OK click. Its latest answer is kept in the shared state, from
 * which the name and the folder choice are copied out only after an IDOK ending.
 */
#include "window/shell/rename_dialog.h"

#include "platform/ui/window_messages.h"
#include "window/shell/dialog_buttons.h"

namespace zephrakon::window {

namespace {

using namespace platform;

constexpr int RenameButton = 110;
constexpr int NameEdit = 113;
constexpr std::uint32_t Checkbox = BS_AUTOCHECKBOX | BS_TOP | BS_MULTILINE | WS_TABSTOP;
constexpr std::uint32_t ErrorText = 0xA4262C;  // the light palette's error text: the dialog is light
constexpr std::uint32_t QuietText = 0x5F5F5F;

}  // namespace

DialogTemplate rename_dialog_template(const RenameQuestion& question, bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(280, 0, right_to_left);
    dialog.add_item(111, DialogItemKind::label, 10, 10, 260, 24, SS_NOPREFIX);
    dialog.add_item(112, DialogItemKind::label, 10, 38, 260, 10, SS_NOPREFIX);
    dialog.add_item(NameEdit, DialogItemKind::edit, 10, 49, 260, 14,
                    WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_LOWERCASE);
    dialog.add_item(114, DialogItemKind::label, 10, 66, 260, 20, SS_NOPREFIX);
    // Where the next optional item or the buttons go: 90 with no options, 112 with the note alone,
    // 134 with the folder box alone, 156 with both.
    int y = 90;
    if (!question.rename_folder_label.empty()) {
        dialog.add_item(115, DialogItemKind::button, 10, 90, 260, 12, Checkbox);
        dialog.add_item(116, DialogItemKind::label, 22, 104, 248, 26, SS_NOPREFIX | SS_EDITCONTROL);
        y = 134;
    }
    if (!question.database_note.empty()) {
        dialog.add_item(117, DialogItemKind::label, 10, y, 260, 18, SS_NOPREFIX);
        y += 22;
    }
    end_buttons(dialog, RenameButton, BS_DEFPUSHBUTTON, 0, y);
    return dialog;
}

RenameQuestion rename_dialog_check(DialogHost& host, RenameDialogState& state)
{
    // The check gets the field's text as it stands, without trimming, so it has to judge an empty
    // name or stray spaces itself.
    RenameQuestion question = state.check(host.item_text(NameEdit));
    host.set_item_text(114, question.help);
    host.set_item_text(116, question.folder_line);
    // A screen reader hears the hint and the folder line with the name field and the folder box.
    host.set_item_access(NameEdit, question.label, question.help);
    host.set_item_access(115, question.rename_folder_label, question.folder_line);
    host.enable_item(RenameButton, question.acceptable);
    // The colour is touched only when the error state flips. Both flags start false, so a dialog
    // that opens on a good name keeps the normal colour, and nullopt takes the red off again.
    if (question.error != state.error_shown) {
        state.error_shown = question.error;
        host.set_item_colour(114, question.error ? std::optional<std::uint32_t>(ErrorText) : std::nullopt);
    }
    state.question = question;
    return question;
}

std::int64_t rename_dialog_proc(RenameDialogState& state, DialogHost& host, std::uint32_t message, std::uint64_t wparam)
{
    if (message == WM_INITDIALOG) {
        const RenameQuestion& texts = state.question;
        host.set_caption(texts.caption);
        host.set_item_text(111, texts.heading);
        host.set_item_text(112, texts.label);
        host.set_item_text(115, texts.rename_folder_label);
        host.set_item_text(117, texts.database_note);
        host.set_item_text(RenameButton, texts.ok_label);
        host.set_item_text(IDCANCEL, texts.cancel_label);
        host.set_item_colour(117, QuietText);
        host.set_max_length(NameEdit, 63);
        host.set_item_text(NameEdit, state.current_name);
        // Fills what the lines above leave out, the help, the folder line and the state of the OK
        // button, so it has to follow the setting of the name.
        rename_dialog_check(host, state);
        host.set_heading(111);
        host.set_default(RenameButton);
        host.focus_item(NameEdit);
        host.select_all(NameEdit);
        return 0;
    }
    if (message != WM_COMMAND) {
        return 0;
    }
    const int id = low_word(wparam);
    if (id == NameEdit && high_word(wparam) == EN_CHANGE) {
        rename_dialog_check(host, state);
    } else if (id == RenameButton && high_word(wparam) == BN_CLICKED) {
        // The name is checked once more on the click, so the decision rests on the field's present
        // text and not on the last change notice. A refused name leaves the dialog open with the
        // focus back in the field.
        if (rename_dialog_check(host, state).acceptable) {
            state.result_name = host.item_text(NameEdit);
            state.rename_folder = host.checked(115);
            host.end(IDOK);
        } else {
            host.beep();
            host.focus_item(NameEdit);
        }
    } else if (id == IDCANCEL && high_word(wparam) == BN_CLICKED) {
        host.end(0);
    }
    return 0;
}

bool ask_rename_project(NativeWindow* owner, bool right_to_left, const std::string& current_name,
                        const RenameCheck& check, std::string& new_name, bool& rename_folder)
{
    new_name.clear();
    rename_folder = false;
    RenameDialogState state;
    state.check = check;
    // The template needs an answer before there is a field to read, so the current name is checked
    // first. This answer alone decides which optional items exist; later ones change texts but
    // never the layout.
    state.question = check(current_name);
    state.current_name = current_name;
    const DialogTemplate dialog = rename_dialog_template(state.question, right_to_left);
    const int answer = run_modal_dialog(owner, dialog,
                                        [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam,
                                            std::int64_t) { return rename_dialog_proc(state, host, message, wparam); });
    if (answer != IDOK) {
        return false;
    }
    // Both outputs were reset on entry, so a cancelled dialog leaves an empty name and false.
    new_name = state.result_name;
    rename_folder = state.rename_folder;
    return true;
}

}  // namespace zephrakon::window
