/*
 * Decides whether an extension name, a php.ini setting name or a php.ini value may be accepted,
 * and gives the reason as text when one of the php.ini checks refuses. The checks share no state
 * and can be called in any order. A value passes the length, control character and $ tests first,
 * then takes one of two ways: in double quotes only its inside is looked at, while unquoted it
 * must hold no quoting characters and satisfy unquoted_value_fault, whose ExpressionFault picks
 * the message.
 */
#include "core/php_settings_check.h"

#include "core/ascii_text.h"

namespace zephrakon::core {
namespace {

constexpr std::size_t MaxExtensionNameLength = 32;
constexpr std::size_t MaxIniNameLength = 64;
// Counted in bytes. check_php_ini_value's message spells the limit out as 1000, so the two have to
// change together.
constexpr std::size_t MaxIniValueLength = 1000;

bool is_ascii_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

// PHP reads these words as values wherever they stand alone: never as a name, and in a value only
// as the whole value.
bool is_ini_keyword(std::string_view word)
{
    static constexpr std::string_view Keywords[] = {"on", "off", "yes", "no", "true", "false", "null", "none"};
    std::string lower = ascii_lower(word);
    for (std::string_view keyword : Keywords)
        if (lower == keyword)
            return true;
    return false;
}

bool is_ini_operator(char c)
{
    return std::string_view("&|^~!()").find(c) != std::string_view::npos;
}

// operators means that signs and operands don't fit together, keyword that a value word stands
// beside other text or signs.
enum class ExpressionFault { none, operators, keyword };

// An unquoted value is text, or an expression of text pieces with & | ^ between them, ~ ! before
// them and ( ) around them; a keyword may only be the whole value. Walked without recursion.
ExpressionFault unquoted_value_fault(std::string_view value)
{
    // Blanks around the value don't count, so off with a blank on each side is still the whole
    // value and passes. An empty or all-blank value has nothing to parse.
    std::size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return ExpressionFault::none;
    std::size_t last = value.find_last_not_of(' ');
    if (is_ini_keyword(value.substr(first, last - first + 1)))
        return ExpressionFault::none;
    // True where text, ~, ! or ( may come; false where & | ^ or ) may. E_ALL & ~E_NOTICE makes it
    // false after E_ALL, true after &, leaves it true at ~ and ends with it false, so the value
    // passes.
    bool want_operand = true;
    std::size_t open = 0;
    std::size_t at = first;
    while (at < value.size()) {
        char c = value[at];
        if (c == ' ') {
            ++at;
            continue;
        }
        if (!is_ini_operator(c)) {
            // Text pieces and the blanks between them read as one operand.
            if (!want_operand)
                return ExpressionFault::operators;
            while (at < value.size() && !is_ini_operator(value[at])) {
                std::size_t end = at;
                while (end < value.size() && value[end] != ' ' && !is_ini_operator(value[end]))
                    ++end;
                // Each piece between blanks is tested by itself and must match whole: "turn on"
                // fails at its second piece, "only" passes.
                if (end > at && is_ini_keyword(value.substr(at, end - at)))
                    return ExpressionFault::keyword;
                at = end;
                while (at < value.size() && value[at] == ' ')
                    ++at;
            }
            want_operand = false;
            continue;
        }
        ++at;
        if (c == '~' || c == '!' || c == '(') {
            if (!want_operand)
                return ExpressionFault::operators;
            open += c == '(' ? 1 : 0;
        } else if (c == ')') {
            // A ) needs an operand before it and a ( still open, so "()" and "a)" both fail.
            if (want_operand || open == 0)
                return ExpressionFault::operators;
            --open;
        } else {
            if (want_operand)
                return ExpressionFault::operators;
            want_operand = true;
        }
    }
    // The value can't stop where an operand is due, as in "a &", nor with a bracket left open, as
    // in "(a".
    return want_operand || open != 0 ? ExpressionFault::operators : ExpressionFault::none;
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
    if (is_ini_keyword(name))
        return in_double_quotes(name) + " isn't a php.ini setting name (PHP reads it as a value)";

    // Compared in lower case, so Error_Log is refused just like error_log; the messages that name
    // the setting keep the caller's spelling.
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
    // Tested before the quoted branch, which returns early, so that $ is refused inside double
    // quotes too.
    if (value.find('$') != std::string_view::npos)
        return "the value can't contain $";

    // A lone " is both front and back, hence the length test; it falls through and is refused by
    // NeedQuotes. A backslash at the end of the inside would escape the closing quote.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string_view inside = value.substr(1, value.size() - 2);
        if (inside.find('"') != std::string_view::npos || (!inside.empty() && inside.back() == '\\'))
            return "a value in double quotes can't contain another \" or end with \\";
        return std::nullopt;
    }
    constexpr std::string_view NeedQuotes = "=;\"'{}[]`";
    if (value.find_first_of(NeedQuotes) != std::string_view::npos)
        return "put the value in double quotes when it contains = ; \" ' { } [ ] or `";
    switch (unquoted_value_fault(value)) {
    case ExpressionFault::operators:
        return "put the value in double quotes unless its ( ) & | ^ ~ ! make an expression such as E_ALL & ~E_NOTICE";
    case ExpressionFault::keyword:
        return "put the value in double quotes when on, off, yes, no, true, false, null or none is only part of it";
    case ExpressionFault::none:
        break;
    }
    return std::nullopt;
}

}  // namespace zephrakon::core
