#pragma once

#include <filesystem>

#include "base/result/result.h"

// Who could have put a file or folder where it is. Files that choose what runs (a project's
// zephrakon.json and the folder around it) are only taken from places that no other user controls.
namespace zephrakon::platform {

// True when the entry (links followed) belongs to the current effective user and no other user can
// write it: not writable by all, and writable by its group only when that group is the user's own
// (effective) group. False when another user owns it or can write it; refused ("stat: <reason>")
// when its status can't be read.
[[nodiscard]] base::Result<bool> only_current_user_can_change(const std::filesystem::path& path);

}  // namespace zephrakon::platform
