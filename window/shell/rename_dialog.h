#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/modal_dialog.h"
#include "platform/ui/native_window.h"

// The rename-project dialog: what the rename check says of the typed name, the dialog's layout, its
// state while it runs and the question.
namespace zephrakon::window {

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

// The dialog's layout in dialog units, 280 wide; its height grows with the optional items.
[[nodiscard]] platform::DialogTemplate rename_dialog_template(const RenameQuestion& question, bool right_to_left);

struct RenameDialogState {
    RenameCheck check;
    RenameQuestion question;
    std::string current_name;
    std::string result_name;
    bool rename_folder = false;
    bool error_shown = false;
};

std::int64_t rename_dialog_proc(RenameDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                std::uint64_t wparam);
// Asks the check about the typed name and shows its answer: help, folder line, OK enabled
// exactly when acceptable, the help red while it reports a problem.
RenameQuestion rename_dialog_check(platform::DialogHost& host, RenameDialogState& state);

// Modal over `owner`; the name field types lower case, at most 63 characters. True with the
// new name when the user renamed.
[[nodiscard]] bool ask_rename_project(platform::NativeWindow* owner, bool right_to_left,
                                      const std::string& current_name, const RenameCheck& check, std::string& new_name,
                                      bool& rename_folder);

}  // namespace zephrakon::window
