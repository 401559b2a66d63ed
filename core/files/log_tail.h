#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The end of a log that a server or a tool may still be appending to, as messages quote it. Read
// from the end, so a log of any size still gives its latest lines. Stateless; safe on any thread.
namespace zephrakon::core {

enum class TailStart { any_byte, line_start };

struct LogTail {
    std::string text;  // the log's last bytes
    bool cut = false;  // the log held more before `text`
};

// The log's last `limit` bytes. With TailStart::line_start a cut text begins at a line start: the
// part of a line in front is left out (so the text is empty when those bytes hold no line start).
// No value when the log can't be opened or read.
[[nodiscard]] std::optional<LogTail> read_log_tail(const std::filesystem::path& log, std::size_t limit,
                                                   TailStart start = TailStart::any_byte);

// What a quoted tail leaves out at its end: line ends ("\n", "\r"), or blanks (" ", "\t") as well.
enum class TailTrim { line_ends, blanks };

// The log's last `limit` bytes after its trailing line ends (and blanks, with TailTrim::blanks)
// are dropped, "..." in front when it held more; empty when it can't be read. What failure
// messages quote after "stopped: ".
[[nodiscard]] std::string quoted_log_tail(const std::filesystem::path& log, std::size_t limit,
                                          TailTrim trim = TailTrim::line_ends);

}  // namespace zephrakon::core
