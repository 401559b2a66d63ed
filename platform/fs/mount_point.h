#pragma once

#include <filesystem>

#include "base/result/result.h"

namespace zephrakon::platform {

// Whether the folder is the top of a mount (its device differs from its parent's, or it is its own
// parent). Links are followed for the folder itself. Refused ("stat: <reason>") when either can't
// be looked up.
[[nodiscard]] base::Result<bool> is_mount_point(const std::filesystem::path& folder);

}  // namespace zephrakon::platform
