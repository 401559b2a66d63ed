/*
 * Derives a short text key from composed settings: added extensions stay readable, and the rest
 * goes into a digest. The series isn't part of the key, so equal settings of two series share one.
 */
#include "core/php/php_ini_settings.h"

#include "core/digest/sha256.h"
#include "core/encodings/base64_hex.h"

namespace zephrakon::core {
namespace {

constexpr std::size_t LongestNamedKey = 64;

// The length marks where each text ends: "ab", "c" gives 2:ab1:c, but "a", "bc" gives 1:a2:bc.
void piece(std::string& out, const std::string& text)
{
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

std::string hex_of_digest(const Sha256::Digest& digest, std::size_t bytes)
{
    return hex_encode(std::span<const std::uint8_t>(digest.data(), bytes));
}

}  // namespace

std::string php_settings_key(const PhpIniSettings& settings)
{
    std::string key;
    for (const std::string& name : settings.added_extensions)
        key += "+" + name;
    if (settings.removed_extensions.empty() && settings.series_ini.empty() && settings.custom_ini.empty() &&
        settings.project_ini.empty())
        return key;
    std::string canonical;
    // The labels separate the groups, so moving a value from the series to the project changes the
    // digest.
    piece(canonical, "removed");
    for (const std::string& name : settings.removed_extensions)
        piece(canonical, name);
    piece(canonical, "series");
    for (const auto& [name, value] : settings.series_ini) {
        piece(canonical, name);
        piece(canonical, value);
    }
    piece(canonical, "custom");
    piece(canonical, settings.custom_ini);
    piece(canonical, "project");
    for (const auto& [name, value] : settings.project_ini) {
        piece(canonical, name);
        piece(canonical, value);
    }
    return key + "-" + hex_of_digest(sha256(canonical), 4);
}

std::string settings_key_name_part(const std::string& key)
{
    if (key.size() <= LongestNamedKey)
        return key;
    // Keys made above start with '+' or '-', so a shortened one can't equal a key kept whole.
    return "~" + hex_of_digest(sha256(key), 8);
}

}  // namespace zephrakon::core
