#pragma once

#include <functional>
#include <string>

#include "platform/ui/modal_dialog.h"
#include "platform/ui/native_window.h"

namespace zephrakon::window {

// The texts of the remove-project dialog, filled by the project pages; the optional ones are
// empty when they don't apply.
struct RemoveQuestion {
    std::string caption;
    std::string heading;
    std::string body;
    std::string remove_label;
    std::string cancel_label;
    std::string delete_database_label;  // empty without a database
    std::string recycle_label;          // empty when the folder can't go to the Trash
    std::string folder_line;
    std::string no_trash_note;  // empty unless the folder's drive has no Trash
};

// What the rename check says of the typed name.
struct RenameQuestion {
    std::string caption;
    std::string heading;
    std::string label;
    std::string help;
    bool error = false;               // the help reports a problem
    bool acceptable = false;          // the typed name may be used
    std::string rename_folder_label;  // empty when not offered
    std::string folder_line;
    std::string database_note;  // empty when none
    std::string ok_label;
    std::string cancel_label;
};

using RenameCheck = std::function<RenameQuestion(const std::string& typed_name)>;

// The dialogs' layouts in dialog units, 280 wide; their height grows with the optional items.
[[nodiscard]] platform::DialogTemplate remove_dialog_template(const RemoveQuestion& question, bool right_to_left);
[[nodiscard]] platform::DialogTemplate rename_dialog_template(const RenameQuestion& question, bool right_to_left);

// The remove dialog's state while it runs.
struct RemoveDialogState {
    RemoveQuestion question;
    bool delete_database = false;
    bool recycle_folder = false;
};

struct RenameDialogState {
    RenameCheck check;
    RenameQuestion question;
    std::string current_name;
    std::string result_name;
    bool rename_folder = false;
    bool error_shown = false;
};

std::int64_t remove_dialog_proc(RemoveDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                std::uint64_t wparam);
std::int64_t rename_dialog_proc(RenameDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                std::uint64_t wparam);
// Asks the check about the typed name and shows its answer: help, folder line, OK enabled
// exactly when acceptable, the help red while it reports a problem.
RenameQuestion rename_dialog_check(platform::DialogHost& host, RenameDialogState& state);

// Modal over `owner`. True when the user chose Remove; the outputs say what else to do. Cancel
// is the default button, so Enter keeps the project.
[[nodiscard]] bool ask_remove_project(platform::NativeWindow* owner, bool right_to_left, const RemoveQuestion& question,
                                      bool& delete_database, bool& recycle_folder);
// Modal over `owner`; the name field types lower case, at most 63 characters. True with the
// new name when the user renamed.
[[nodiscard]] bool ask_rename_project(platform::NativeWindow* owner, bool right_to_left,
                                      const std::string& current_name, const RenameCheck& check, std::string& new_name,
                                      bool& rename_folder);

// Whether to save changes before leaving: 0 save, 1 don't save, 2 cancel (also Escape and the
// close box). The texts come from the caller's text table.
[[nodiscard]] std::uint8_t ask_question(platform::NativeWindow* owner, bool right_to_left, const std::string& title,
                                        const std::string& question, const std::string& save_label,
                                        const std::string& dont_save_label, const std::string& cancel_label);

}  // namespace zephrakon::window
