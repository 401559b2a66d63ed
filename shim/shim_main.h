#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zephrakon::shim {

// The whole shim: picks the tool by the name it was started by (`called`), asks the tool
// resolution for the current folder's plan in `data_folder` (empty when none was found: a
// failure) and executes it with the caller's arguments after the plan's. Returns only on failure, with 127 after
// writing
// "<tool> (Zephrakon): <message>" to standard error.
[[nodiscard]] int run_shim(const std::filesystem::path& called, const std::optional<std::filesystem::path>& data_folder,
                           const std::vector<std::string>& arguments);

}  // namespace zephrakon::shim
