#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// Facts about the running process itself.
namespace zephrakon::platform {

// The full path of the running program's file (/proc/self/exe), whatever its length. No value
// when the system can't tell.
[[nodiscard]] std::optional<std::filesystem::path> own_program_path();

// The file `name` (a plain program name) in the running program's folder; whether it exists is
// not looked at. No value without `own_program_path`.
[[nodiscard]] std::optional<std::filesystem::path> sibling_program_path(std::string_view name);

// The memory that belongs to this process alone: its private clean and dirty pages and its
// swapped-out pages, in bytes (/proc/self/smaps_rollup). No value when that can't be read.
[[nodiscard]] std::optional<std::uint64_t> own_private_memory_bytes();

}  // namespace zephrakon::platform
