#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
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

// The kernel's page counts of this process as a text (/proc/self/statm: size, resident, shared,
// text, data): read from counters without a walk of the pages, and different whenever the
// resident pages or how many of them are file pages are. No value when it can't be read.
[[nodiscard]] std::optional<std::string> own_page_counts();

// The process's resident memory in bytes (VmRSS of /proc/self/status).
[[nodiscard]] std::optional<std::uint64_t> own_working_set_bytes();

// Milliseconds since the process started (its start time in /proc/self/stat against the boot
// clock). No value when that can't be read.
[[nodiscard]] std::optional<std::int64_t> own_process_age_ms();

// Sets a variable of this process's environment, inherited by the programs it starts. Call it
// at start-up, before any thread reads the environment.
void set_own_environment(const char* name, const char* value);

}  // namespace zephrakon::platform
