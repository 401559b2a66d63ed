/*
 * Looks up single php.ini values across the sources of a composed record and turns three of them
 * into the web front's time and body limits. php_ini_value finds the winning text, and
 * whole_number and php_size_bytes read it strictly. Text they refuse leaves the defaults of
 * PhpFrontLimits in place or drops out of the comparison.
 */
#include "core/php/php_front_limits.h"

#include <algorithm>
#include <charconv>

#include "core/encodings/ascii_text.h"
#include "core/php/php_settings.h"

namespace zephrakon::core {
namespace {

constexpr std::int64_t LeastReadSeconds = 300;
constexpr std::int64_t ReadMarginSeconds = 60;
constexpr std::int64_t UnlimitedReadSeconds = 86'400;

// '\r' is trimmed as well, so lines ending in CR LF give clean names and values.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The last line of an ini text that sets `name`, its value without quotes.
std::optional<std::string> last_ini_line(std::string_view text, std::string_view name)
{
    std::optional<std::string> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // Moves on before the checks below, because their `continue` would otherwise see the same
        // line for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || equals == std::string_view::npos ||
            trimmed(line.substr(0, equals)) != name)
            continue;
        std::string_view value = trimmed(line.substr(equals + 1));
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        found = std::string(value);
    }
    return found;
}

// Refuses empty text, a leading '+' or space, and trailing characters as in "30s". from_chars
// accepts a minus sign, so negative values are refused by the last test.
std::optional<std::int64_t> whole_number(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

std::string php_ini_value(const PhpIniSettings& settings, std::string_view name)
{
    const std::string key(name);
    if (const auto project = settings.project_ini.find(key); project != settings.project_ini.end())
        return project->second;
    // Tests whether a line was found, not whether it has content: "name =" in custom.ini yields
    // the empty text and hides the series' value.
    if (std::optional<std::string> custom = last_ini_line(settings.custom_ini, name))
        return *custom;
    if (const auto series = settings.series_ini.find(key); series != settings.series_ini.end())
        return series->second;
    for (const auto& [default_name, value] : default_php_ini()) {
        if (default_name == name)
            return value;
    }
    return {};
}

std::optional<std::uint64_t> php_size_bytes(std::string_view text)
{
    text = trimmed(text);
    int shift = 0;
    if (!text.empty()) {
        // Only the last character can be a unit, in steps of 1024: "512M" is 512 shifted by 20
        // bits, 536870912. Any other letter stays in the text and makes whole_number refuse it.
        switch (ascii_lower(text.substr(text.size() - 1))[0]) {
        case 'k':
            shift = 10;
            break;
        case 'm':
            shift = 20;
            break;
        case 'g':
            shift = 30;
            break;
        default:
            break;
        }
    }
    const std::optional<std::int64_t> number = whole_number(shift != 0 ? text.substr(0, text.size() - 1) : text);
    // Keeps the shifted result at 2^62 or less; for 'k' the largest number is 2^52.
    if (!number || *number > (std::int64_t{1} << (62 - shift)))
        return std::nullopt;
    return static_cast<std::uint64_t>(*number) << shift;
}

PhpFrontLimits php_front_limits(const PhpIniSettings& settings)
{
    PhpFrontLimits limits;
    // 300 gives 300, 301 gives 361, and 90000 is capped at 86400. The string from php_ini_value
    // lives until whole_number has returned, so the trimmed view into it stays valid.
    if (const std::optional<std::int64_t> seconds =
            whole_number(trimmed(php_ini_value(settings, "max_execution_time"))))
        limits.read_seconds = *seconds == 0 ? UnlimitedReadSeconds
            : *seconds <= LeastReadSeconds  ? LeastReadSeconds
                                            : std::min(*seconds + ReadMarginSeconds, UnlimitedReadSeconds);
    const std::optional<std::uint64_t> post = php_size_bytes(php_ini_value(settings, "post_max_size"));
    const std::optional<std::uint64_t> upload = php_size_bytes(php_ini_value(settings, "upload_max_filesize"));
    // Zero has to be handled before the maximum, which would turn it into 512 MiB. Otherwise 1G
    // and 2G give 2 GiB, and 8M with 2M stays at 512 MiB.
    if (post && *post == 0)
        limits.body_bytes = 0;
    else if (post || upload)
        limits.body_bytes = std::max({post.value_or(0), upload.value_or(0), limits.body_bytes});
    return limits;
}

}  // namespace zephrakon::core
