#include "core/php_settings_check.h"

#include "core/ascii_text.h"

namespace zephrakon::core {
namespace {

constexpr std::size_t MaxExtensionNameLength = 32;
constexpr std::size_t MaxIniNameLength = 64;
constexpr std::size_t MaxIniValueLength = 1000;

bool is_ascii_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool is_extension_name(std::string_view name)
{
    if (name.empty() || name.size() > MaxExtensionNameLength)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || is_ascii_digit(c) || c == '_'))
            return false;
    return true;
}

std::optional<std::string> check_php_ini_name(std::string_view name)
{
    bool well_formed = !name.empty() && name.size() <= MaxIniNameLength;
    for (char c : name)
        if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == '.' || c == '-'))
            well_formed = false;
    if (!well_formed)
        return in_double_quotes(name) + " isn't a php.ini setting name (letters, digits, _ . -)";

    std::string lower = ascii_lower(name);
    if (lower == "extension" || lower == "zend_extension")
        return "extensions are turned on and off in the extensions list, not as a php.ini value";
    if (lower == "extension_dir" || lower == "error_log")
        return std::string(name) + " is set by Zephrakon and can't be changed";
    if (lower == "opcache.enable" || lower == "opcache.validate_timestamps" || lower == "opcache.revalidate_freq")
        return std::string(name) + " is set by Zephrakon (opcache always on, edits seen at once) and can't be changed";
    return std::nullopt;
}

std::optional<std::string> check_php_ini_value(std::string_view value)
{
    if (value.size() > MaxIniValueLength)
        return "the value is longer than 1000 characters";
    for (char c : value) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "the value must be one line, with no control characters";
    }
    if (value.find('$') != std::string_view::npos)
        return "the value can't contain $";

    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string_view inside = value.substr(1, value.size() - 2);
        if (inside.find('"') != std::string_view::npos || (!inside.empty() && inside.back() == '\\'))
            return "a value in double quotes can't contain another \" or end with \\";
        return std::nullopt;
    }
    constexpr std::string_view NeedQuotes = "=;\"'{}[]`";
    if (value.find_first_of(NeedQuotes) != std::string_view::npos)
        return "put the value in double quotes when it contains = ; \" ' { } [ ] or `";
    return std::nullopt;
}

}  // namespace zephrakon::core
