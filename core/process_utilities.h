#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small process-level operations every program shares. Free of shared state; any thread.
namespace zephrakon::core {

// The full path of the running program's file. No value when the system can't tell.
[[nodiscard]] std::optional<std::filesystem::path> running_exe_path();

// The file `name` (a plain ASCII program name) in the running program's folder; whether it exists
// is not looked at. No value without `running_exe_path`.
[[nodiscard]] std::optional<std::filesystem::path> sibling_program_path(std::string_view name);

// The variable's value as UTF-8, ill-formed bytes replaced by U+FFFD. No value when it is unset;
// a variable set to nothing gives an empty text.
[[nodiscard]] std::optional<std::string> get_env_utf8(const char* name);

// The bytes that belong to this process alone (private pages, swapped ones included), for the
// service's status reply. No value when the system won't say.
[[nodiscard]] std::optional<std::uint64_t> process_memory_bytes();

// Runs a short check: `program` with `args`, the caller's folder and environment (or the given
// `environment` block, NAME=value entries), no input or output, waited for up to `timeout_ms`.
// Gives its exit code. Otherwise no value and `error` is "can't start <file name>" (the flag stays
// false) or "<file name> didn't finish in time" (the program is killed and `timed_out` set).
[[nodiscard]] std::optional<std::uint32_t> run_with_timeout(const std::filesystem::path& program,
                                                            const std::vector<std::string>& args,
                                                            std::uint32_t timeout_ms, std::string& error,
                                                            bool* timed_out = nullptr,
                                                            const std::vector<std::string>* environment = nullptr);

}  // namespace zephrakon::core
