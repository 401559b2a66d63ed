#pragma once

#include <cstdint>

#include "window/projects/project_info.h"
#include "window/shell/remove_dialog.h"
#include "window/shell/ui_language.h"

// The texts of the question asked before a project is removed, in the window's language. Pure.
namespace zephrakon::window {

// What the question may offer for the project's folder, as the folder check found it.
enum class FolderVerdict : std::uint8_t { nothing = 0, move_to_trash = 1, no_trash = 2 };

// The project's database, or the one it wants, is a MariaDB one.
[[nodiscard]] bool uses_mariadb(const ProjectInfo& project);

// Every text of the remove dialog from the text table: the database choice (with its warning)
// only for a MariaDB project, the folder choice and line only with a Trash to move a folder to,
// the note only where the folder's drive has none.
[[nodiscard]] window::RemoveQuestion remove_question(const ProjectInfo& project, UiLanguage language,
                                                     FolderVerdict verdict);

}  // namespace zephrakon::window
