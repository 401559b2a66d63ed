/*
 * Parses dotted numbers, orders them and writes them back as text. Ordering fills missing parts
 * with 0, while the prefix test and the record's own == take the parts as they are. So 8.2 and
 * 8.2.0 are the same version but not equal records.
 */
#include "core/numbers/version.h"

#include <algorithm>

namespace zephrakon::core {
namespace {

constexpr std::size_t MaxParts = 3;
// Keeps a part at 999999 or less, so the sum built digit by digit fits in 32 bits.
constexpr std::size_t MaxDigitsPerPart = 6;

std::uint32_t part_at(const Version& version, std::size_t index)
{
    return index < version.parts.size() ? version.parts[index] : 0;
}

}  // namespace

std::optional<Version> parse_version(std::string_view text)
{
    Version version;
    std::size_t position = 0;
    // Each pass reads one part and goes on only after a dot, so "8." and "8..2" fail on a pass
    // that finds no digits.
    while (true) {
        std::size_t digits = 0;
        std::uint32_t value = 0;
        while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
            if (++digits > MaxDigitsPerPart)
                return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(text[position] - '0');
            ++position;
        }
        if (digits == 0)
            return std::nullopt;
        version.parts.push_back(value);
        if (position == text.size())
            return version;
        if (text[position] != '.' || version.parts.size() >= MaxParts)
            return std::nullopt;
        ++position;
    }
}

int compare_versions(const Version& a, const Version& b)
{
    std::size_t length = std::max(a.parts.size(), b.parts.size());
    for (std::size_t index = 0; index < length; ++index) {
        std::uint32_t left = part_at(a, index);
        std::uint32_t right = part_at(b, index);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

bool same_version(const Version& a, const Version& b)
{
    return compare_versions(a, b) == 0;
}

bool version_has_prefix(const Version& series, const Version& version)
{
    // Has to come first: std::equal reads as many parts of the version as the series has.
    if (series.parts.size() > version.parts.size())
        return false;
    return std::equal(series.parts.begin(), series.parts.end(), version.parts.begin());
}

std::string format_version(const Version& version)
{
    std::string text;
    for (std::size_t index = 0; index < version.parts.size(); ++index) {
        if (index > 0)
            text += '.';
        text += std::to_string(version.parts[index]);
    }
    return text;
}

std::optional<std::string> normal_version_text(std::string_view text)
{
    auto version = parse_version(text);
    if (!version)
        return std::nullopt;
    return format_version(*version);
}

}  // namespace zephrakon::core
