#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "base/result/result.h"
#include "core/settings/app_config.h"

// Moving a project's folder to its new name, safely: which folders may be moved, the move with
// retries, and the move back when the settings can't be saved.
namespace zephrakon::service {

// Saves the settings with the project's new folder; the save's refusal when it fails.
using RenameCommit = std::function<base::Result<void>(const std::filesystem::path& new_folder)>;

// A `bad_folder` refusal when the project's folder may not be renamed: it is gone, fails the
// project-folder check, is reached through a link, is the top folder or a mount point, is, holds
// or lies in one of the user's or the system's folders, lies in a Trash folder, or holds or lies
// in another project's folder. No value when it may be renamed. Reads the disk, changes nothing.
[[nodiscard]] std::optional<base::Refusal> check_rename_folder(const core::AppConfig& settings,
                                                               const core::Project& project,
                                                               const std::filesystem::path& data_folder);

// Checks the folder, moves it beside itself under the new name (never over anything: a target
// that exists gives `folder_exists`; a move that keeps failing for about 3 seconds gives
// `folder_in_use`) and runs the commit. When the commit fails the folder is moved back, and when
// even that fails the refusal's message says where the folder now is. Returns the new folder.
[[nodiscard]] base::Result<std::filesystem::path> move_project_folder(const core::AppConfig& settings,
                                                                      const core::Project& project,
                                                                      std::string_view new_name,
                                                                      const std::filesystem::path& data_folder,
                                                                      const RenameCommit& commit);

}  // namespace zephrakon::service
