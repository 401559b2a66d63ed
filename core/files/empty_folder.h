#pragma once

#include <filesystem>

// Whether a place is free for a new folder: a new project made from a template, a project made
// from a backup, a restore's files put where today's folder was.
namespace zephrakon::core {

// True when nothing is at the path, or it is a folder itself (not a link) with no entries.
[[nodiscard]] bool is_missing_or_empty_folder(const std::filesystem::path& path);

}  // namespace zephrakon::core
