#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Dotted version numbers of runtimes and of the system itself (8.2.27, 11.4, 22). A version used as
// a prefix names a series: 8.2 is every 8.2.x. Pure functions without state; safe on any thread.
namespace zephrakon::core {

// The numbers of a version, major first. parse_version gives one to three parts, each 0 to 999999;
// the empty list is a valid value (it formats as the empty text) but is never parsed.
struct Version {
    std::vector<std::uint32_t> parts;

    friend bool operator==(const Version&, const Version&) = default;
};

// Exactly D, D.D or D.D.D where each D is 1 to 6 ASCII digits (leading zeros count among the six).
// No trimming, no sign, no suffix: anything else gives no value.
[[nodiscard]] std::optional<Version> parse_version(std::string_view text);

// -1, 0 or 1. Missing parts count as 0, so 8.2 equals 8.2.0 and 8.10 is greater than 8.9.
[[nodiscard]] int compare_versions(const Version& a, const Version& b);

// True when compare_versions gives 0.
[[nodiscard]] bool same_version(const Version& a, const Version& b);

// True when every part of the series equals the version's part at the same place; missing parts
// are not filled: 8.2 lies over 8.2.27 but 8.2.0 does not lie over 8.2. The empty series lies over all.
[[nodiscard]] bool version_has_prefix(const Version& series, const Version& version);

// The parts in plain decimal joined by ".": 08.02 parses and formats as 8.2.
[[nodiscard]] std::string format_version(const Version& version);

// format_version of parse_version: the normal text of a version text (08.2 -> 8.2), or no value.
[[nodiscard]] std::optional<std::string> normal_version_text(std::string_view text);

}  // namespace zephrakon::core
