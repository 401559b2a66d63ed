#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/system_error.h"

namespace zephrakon::platform {

// Whether the folder is the top of a mount (its device differs from its parent's, or it is its own
// parent). Links are followed for the folder itself. No value when either can't be looked up.
[[nodiscard]] std::optional<bool> is_mount_point(const std::filesystem::path& folder, SystemError& error);

}  // namespace zephrakon::platform
