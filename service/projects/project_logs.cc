#include "service/projects/project_logs.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>
#include <optional>

#include "core/encodings/text_paths.h"
#include "core/files/log_tail.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The tail that is read: the latest requests of a log.
constexpr std::uintmax_t TailBytes = 65537;
constexpr std::int64_t MaxSeconds = std::int64_t{1} << 40;
constexpr std::size_t MaxUriBytes = 300;
constexpr std::size_t KeptUriBytes = 297;

// A decimal number: an optional '-' and digits only, fitting a signed 64-bit integer, not negative.
std::optional<std::int64_t> decimal(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Seconds with up to three decimals, as milliseconds.
std::optional<std::int64_t> milliseconds(std::string_view text)
{
    const std::size_t dot = text.find('.');
    const auto seconds = decimal(text.substr(0, dot));
    if (!seconds || *seconds > MaxSeconds)
        return std::nullopt;
    std::int64_t fraction = 0;
    if (dot != std::string_view::npos) {
        const std::string_view decimals = text.substr(dot + 1);
        if (decimals.empty() || decimals.size() > 3)
            return std::nullopt;
        const auto value = decimal(decimals);
        if (!value)
            return std::nullopt;
        fraction = *value;
        for (std::size_t place = decimals.size(); place < 3; ++place)
            fraction *= 10;
    }
    return *seconds * 1000 + fraction;
}

bool method_character(char c)
{
    return (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

// The text up to the next blank (all of it when there is none); the rest follows the blank.
std::string_view next_field(std::string_view& rest)
{
    const std::size_t blank = rest.find(' ');
    const std::string_view field = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    return field;
}

}  // namespace

bool parse_log_line(std::string_view line, SiteLogEntry& entry)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::string_view rest = line;
    const std::string_view time = next_field(rest);
    const std::string_view status = next_field(rest);
    const std::string_view duration = next_field(rest);
    const std::string_view method = next_field(rest);
    // The uri is everything after the fourth blank, blanks included; empty when there is none.
    const std::string_view uri = rest;
    const auto t = milliseconds(time);
    const auto code = decimal(status);
    const auto ms = milliseconds(duration);
    if (!t || !code || *code < 100 || *code > 999 || !ms)
        return false;
    if (method.empty() || method.size() > 16 || !std::all_of(method.begin(), method.end(), method_character))
        return false;
    if (uri.empty() || !std::all_of(uri.begin(), uri.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x20 && byte <= 0x7E;
        }))
        return false;
    entry.t = *t;
    entry.status = static_cast<std::int32_t>(*code);
    entry.ms = *ms;
    entry.method = std::string(method);
    entry.uri = uri.size() > MaxUriBytes ? std::string(uri.substr(0, KeptUriBytes)) + "..." : std::string(uri);
    return true;
}

std::vector<SiteLogEntry> read_log_lines(const std::filesystem::path& log_file, unsigned count)
{
    // The web front keeps appending while this reads; the first line of a cut tail is most likely cut too.
    const std::string text =
        core::read_log_tail(log_file, TailBytes, core::TailStart::line_start).value_or(core::LogTail{}).text;
    if (text.empty())
        return {};
    const unsigned limit = std::min(count, MaxLogEntries);
    if (limit == 0)
        return {};
    std::deque<SiteLogEntry> kept;
    std::string_view rest = text;
    for (std::size_t feed = rest.find('\n'); feed != std::string_view::npos; feed = rest.find('\n')) {
        SiteLogEntry entry;
        if (parse_log_line(rest.substr(0, feed), entry)) {
            kept.push_back(std::move(entry));
            if (kept.size() > limit)
                kept.pop_front();
        }
        rest.remove_prefix(feed + 1);
    }
    return {kept.begin(), kept.end()};
}

}  // namespace zephrakon::service
