#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/projects/project_info.h"
#include "window/projects/server_status.h"
#include "window/shell/rename_dialog.h"
#include "window/shell/ui_language.h"

// The texts of the rename question for the name now typed, and the notices that say how a
// rename or a removal ended, in the window's language. Pure.
namespace zephrakon::window {

// What happened to a removed project's folder.
enum class FolderOutcome : std::uint8_t {
    not_moved = 0,  // the folder was not to be moved
    in_trash = 1,
    gone = 3,           // it had left its place already
    stayed_reason = 4,  // it stayed; the reason says why (an error notice)
    stayed = 5,
};

struct NoticeText {
    std::string text;
    bool error = false;
};

// The first fault of the typed name, checked as typed (no trimming, no lower-casing): empty,
// too long, not a project name, phpMyAdmin's, or another project's. None when it may be used.
[[nodiscard]] std::optional<std::string> rename_name_error(const ProjectInfo& project, std::string_view typed,
                                                           const std::vector<ProjectInfo>& projects,
                                                           UiLanguage language);

[[nodiscard]] window::RenameQuestion rename_question(const ProjectInfo& project, std::string_view typed,
                                                     const std::vector<ProjectInfo>& projects,
                                                     const ServerStatus& servers, UiLanguage language);

[[nodiscard]] NoticeText removed_text(std::string_view name, bool database_deleted, FolderOutcome outcome,
                                      std::string_view reason, UiLanguage language);

[[nodiscard]] std::string renamed_text(std::string_view old_name, std::string_view new_name, bool folder_moved,
                                       UiLanguage language);

}  // namespace zephrakon::window
