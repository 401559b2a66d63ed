#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The request logs that the web front writes, one per site, and the reader of their last requests.
namespace zephrakon::service {

// Requests handed back by one read at most, whatever the caller asks for.
inline constexpr unsigned MaxLogEntries = 200;

// One request as the web front logged it.
struct SiteLogEntry {
    std::int64_t t = 0;       // when the request ended, milliseconds since 1970-01-01 UTC
    std::int32_t status = 0;  // the HTTP status sent
    std::int64_t ms = 0;      // how long it took, milliseconds
    std::string method;       // as written
    std::string uri;          // as written; past 300 bytes its first 297 and "..."

    friend bool operator==(const SiteLogEntry&, const SiteLogEntry&) = default;
};

// The last min(count, 200) complete, well-formed requests of the log, oldest first. Only the
// file's last 64 KiB are read; a line still being written (no line feed yet) and lines of another
// form are skipped. A missing, empty or unreadable log gives no entries. Takes no lock.
[[nodiscard]] std::vector<SiteLogEntry> read_log_lines(const std::filesystem::path& log_file, unsigned count);

// One log line without its line feed; false when it isn't of the web front's form.
[[nodiscard]] bool parse_log_line(std::string_view line, SiteLogEntry& entry);

}  // namespace zephrakon::service
