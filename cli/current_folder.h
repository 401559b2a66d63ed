#pragma once

#include <filesystem>

namespace zephrakon::cli {

// The process's current folder. A failure of the system call throws std::filesystem_error, which
// the top-level catch reports (exit 1).
[[nodiscard]] std::filesystem::path current_folder();

}  // namespace zephrakon::cli
