#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/modal_dialog.h"
#include "platform/ui/native_window.h"

// The remove-project dialog: its texts, its layout, its state while it runs and the question.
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

// The dialog's layout in dialog units, 280 wide; its height grows with the optional items.
[[nodiscard]] platform::DialogTemplate remove_dialog_template(const RemoveQuestion& question, bool right_to_left);

// The remove dialog's state while it runs.
struct RemoveDialogState {
    RemoveQuestion question;
    bool delete_database = false;
    bool recycle_folder = false;
};

std::int64_t remove_dialog_proc(RemoveDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                std::uint64_t wparam);

// Modal over `owner`. True when the user chose Remove; the outputs say what else to do. Cancel
// is the default button, so Enter keeps the project.
[[nodiscard]] bool ask_remove_project(platform::NativeWindow* owner, bool right_to_left, const RemoveQuestion& question,
                                      bool& delete_database, bool& recycle_folder);

}  // namespace zephrakon::window
