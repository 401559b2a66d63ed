#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// An app's log: one file that collects the output of its set-up steps and its server together with
// the runner's own lines, quoted at its end in start failures and on the 502 page.
namespace zephrakon::service {

inline constexpr std::string_view AppLogLinePrefix = "--- Zephrakon: ";
inline constexpr std::uintmax_t AppLogLimit = 8388608;  // a start deletes, a check empties, a larger log
inline constexpr std::size_t AppLogTailBytes = 1500;

// Appends the text and "\n", making the file when missing; a file that can't be opened is skipped.
void append_log_line(const std::filesystem::path& log, std::string_view text);

// The log's last 1500 bytes without trailing line ends and blanks, "..." in front when the log was
// longer; empty when it can't be read.
[[nodiscard]] std::string app_log_tail(const std::filesystem::path& log);

// The whole HTTP 502 response a client gets while the app can't serve it. The page is HTML, and
// every text in it (the reason quotes the app's own output) is escaped.
[[nodiscard]] std::string bad_gateway_page(std::string_view name, std::string_view reason,
                                           const std::filesystem::path& log);

}  // namespace zephrakon::service
