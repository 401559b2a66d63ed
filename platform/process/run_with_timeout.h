#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A short check run to its end, for probes of an installed program (php -v, nginx -t).
namespace zephrakon::platform {

// Runs `program` with `args`, the caller's folder and environment (or the given `environment`
// block, NAME=value entries), no input or output, waited for up to `timeout_ms`. Gives its exit
// code. Otherwise no value and `error` is "can't start <file name>" (the flag stays false) or
// "<file name> didn't finish in time" (the program and its group are killed and `timed_out` set).
[[nodiscard]] std::optional<std::uint32_t> run_with_timeout(const std::filesystem::path& program,
                                                            const std::vector<std::string>& args,
                                                            std::uint32_t timeout_ms, std::string& error,
                                                            bool* timed_out = nullptr,
                                                            const std::vector<std::string>* environment = nullptr);

}  // namespace zephrakon::platform
