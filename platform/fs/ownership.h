#pragma once

#include <filesystem>
#include <system_error>

#include "platform/system_error.h"

// Who could have put a file or folder where it is. Files that choose what runs (a project's
// zephrakon.json and the folder around it) are only taken from places that no other user controls.
namespace zephrakon::platform {

// True when the entry (links followed) belongs to the current effective user and no other user can
// write it: not writable by all, and writable by its group only when that group is the user's own
// (effective) group. False when another user owns it or can write it, and also when its status
// can't be read (then `error` is set).
[[nodiscard]] bool only_current_user_can_change(const std::filesystem::path& path, SystemError& error);

}  // namespace zephrakon::platform
