#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"

// Whether a folder may hold a registered project.
namespace zephrakon::core {

// The folder in its final form (links resolved) when it is an existing folder given as a full
// path, on a local file system, with a name that is UTF-8 all the way. Otherwise the refusal's
// message is "the folder must be a full path", "there's no folder <folder>", "can't use <folder>:
// <reason>" or "<folder> is on a network share; Zephrakon projects must be on a local drive";
// the messages show the folder as given.
[[nodiscard]] base::Result<std::filesystem::path> check_project_folder(const std::filesystem::path& folder);

}  // namespace zephrakon::core
