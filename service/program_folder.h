#pragma once

#include <filesystem>
#include <optional>

namespace zephrakon::core {

// The folder of the running program's file, where zeph lies beside zephrakond. No value when the
// system can't tell.
[[nodiscard]] std::optional<std::filesystem::path> running_program_folder();

}  // namespace zephrakon::core
