#include "core/files/log_tail.h"

#include "platform/fs/files.h"

namespace zephrakon::core {

namespace {

// Line ends (and blanks) a log closes with are read past so that they don't take the place of its
// last text.
constexpr std::size_t LineEndAllowance = 64;

}  // namespace

std::optional<LogTail> read_log_tail(const std::filesystem::path& log, std::size_t limit, TailStart start)
{
    if (start == TailStart::any_byte) {
        std::optional<platform::FileEnd> end = platform::read_file_end(log, limit);
        if (!end)
            return std::nullopt;
        return LogTail{std::move(end->bytes), !end->from_start};
    }
    // One byte more than the limit shows whether the window opens at a line start.
    std::optional<platform::FileEnd> end = platform::read_file_end(log, limit + 1);
    if (!end)
        return std::nullopt;
    if (end->bytes.size() <= limit)
        return LogTail{std::move(end->bytes), false};
    const std::size_t feed = end->bytes.find('\n');
    end->bytes.erase(0, feed == std::string::npos ? end->bytes.size() : feed + 1);
    return LogTail{std::move(end->bytes), true};
}

std::string quoted_log_tail(const std::filesystem::path& log, std::size_t limit, TailTrim trim)
{
    const std::string_view dropped = trim == TailTrim::blanks ? "\n\r \t" : "\n\r";
    std::size_t window = limit + LineEndAllowance;
    for (;;) {
        std::optional<LogTail> tail = read_log_tail(log, window);
        if (!tail)
            return {};
        std::string& text = tail->text;
        const std::size_t last = text.find_last_not_of(dropped);
        text.erase(last == std::string::npos ? 0 : last + 1);
        if (text.size() > limit)
            return "..." + text.substr(text.size() - limit);
        if (!tail->cut)
            return text;
        window *= 2;  // more line ends than the allowance: read further back
    }
}

}  // namespace zephrakon::core
