/*
 * Walks the PHP text once from left to right, stepping over strings and comments, and notes where
 * the values of the four settings lie. The text is edited after that walk, from the last value to
 * the first, so offsets noted earlier stay true. The scanning helpers return the text's size when
 * they find no end, so an unterminated string or comment simply ends the walk.
 */
#include "core/backup/wp_config.h"

#include <algorithm>
#include <array>

namespace zephrakon::core {
namespace {

constexpr std::string_view Blanks = " \t\n\v\f\r";
// The position in this list is the setting's index in `found`, `values` and `order` below; a
// change here has to be made there too.
constexpr std::array<std::string_view, 4> Settings = {"DB_NAME", "DB_USER", "DB_PASSWORD", "DB_HOST"};

std::size_t skip_blanks(std::string_view text, std::size_t at)
{
    const std::size_t found = text.find_first_not_of(Blanks, at);
    return found == std::string_view::npos ? text.size() : found;
}

bool is_word_character(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
        (character >= '0' && character <= '9') || character == '_';
}

bool is_define_at(std::string_view text, std::size_t at)
{
    // A word character before the match means a longer name, such as `my_define`. The character
    // after isn't checked: `defined(` passes here, and parse_define_call then refuses it because
    // no "(" follows.
    if (at + 6 > text.size() || (at > 0 && is_word_character(text[at - 1])))
        return false;
    for (std::size_t index = 0; index < 6; ++index) {
        char character = text[at + index];
        // PHP function names ignore case, so `DEFINE(` counts as well.
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
        if (character != "define"[index])
            return false;
    }
    return true;
}

// Past the end of a quoted PHP string that opens at `at`.
std::size_t skip_string(std::string_view text, std::size_t at)
{
    const char quote = text[at];
    for (std::size_t index = at + 1; index < text.size(); ++index) {
        // The character after a backslash is stepped over, so the inner quote of 'it\'s' doesn't
        // end the string.
        if (text[index] == '\\')
            ++index;
        else if (text[index] == quote)
            return index + 1;
    }
    return text.size();
}

std::size_t skip_past(std::string_view text, std::size_t at, std::string_view end)
{
    const std::size_t found = text.find(end, at);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

std::string escaped(std::string_view value)
{
    std::string result;
    for (const char character : value) {
        // In a single-quoted PHP string just these two characters need a backslash: a'b\c becomes
        // a\'b\\c.
        if (character == '\\' || character == '\'')
            result += '\\';
        result += character;
    }
    return result;
}

}  // namespace

std::optional<DefineCall> parse_define_call(std::string_view text, std::size_t at)
{
    // For `define('DB_NAME', 'wp')` with `at` 6, the name ends at 15, the value runs from 19 up to
    // 21, and `after` is 23.
    std::size_t index = skip_blanks(text, at);
    if (index >= text.size() || text[index] != '(')
        return std::nullopt;
    index = skip_blanks(text, index + 1);
    if (index >= text.size() || (text[index] != '\'' && text[index] != '"'))
        return std::nullopt;
    const std::size_t name_end = text.find(text[index], index + 1);
    if (name_end == std::string_view::npos)
        return std::nullopt;
    DefineCall call{std::string(text.substr(index + 1, name_end - index - 1)), 0, 0, 0};
    index = skip_blanks(text, name_end + 1);
    if (index >= text.size() || text[index] != ',')
        return std::nullopt;
    index = skip_blanks(text, index + 1);
    if (index >= text.size() || text[index] != '\'')
        return std::nullopt;
    call.value_start = index + 1;
    index = call.value_start;
    // A backslash takes the next character with it, which can carry the index past the end of the
    // text; hence the >= in the test that follows.
    while (index < text.size() && text[index] != '\'')
        index += text[index] == '\\' ? 2 : 1;
    if (index >= text.size())
        return std::nullopt;
    call.value_end = index;
    index = skip_blanks(text, index + 1);
    if (index >= text.size() || text[index] != ')')
        return std::nullopt;
    call.after = index + 1;
    return call;
}

std::optional<std::string> update_wp_config(std::string_view text, const DatabaseLogin& login)
{
    std::array<std::optional<DefineCall>, Settings.size()> found;
    std::size_t index = 0;
    while (index < text.size()) {
        const char character = text[index];
        const char next = index + 1 < text.size() ? text[index + 1] : '\0';
        // Strings are tested before comments, and each is skipped whole: a // inside a string
        // starts no comment, and an apostrophe inside a comment starts no string.
        if (character == '\'' || character == '"') {
            index = skip_string(text, index);
        } else if (character == '#' || (character == '/' && next == '/')) {
            index = skip_past(text, index, "\n");
        } else if (character == '/' && next == '*') {
            index = skip_past(text, index + 2, "*/");
        } else if (is_define_at(text, index)) {
            const auto call = parse_define_call(text, index + 6);
            if (!call) {
                // Just the word is stepped over, so strings and comments among the arguments of a
                // refused call are still skipped by the loop.
                index += 6;
                continue;
            }
            const auto setting = std::find(Settings.begin(), Settings.end(), call->name);
            // Later definitions are passed over, as PHP keeps a constant's first value.
            if (setting != Settings.end() && !found[setting - Settings.begin()])
                found[setting - Settings.begin()] = call;
            index = call->after;
        } else {
            ++index;
        }
    }
    // Nothing is changed unless all four were found; the dereferences below rely on this.
    if (std::any_of(found.begin(), found.end(), [](const auto& call) { return !call; }))
        return std::nullopt;
    const std::array<std::string, Settings.size()> values = {login.database, login.user, login.password,
                                                             "127.0.0.1:" + std::to_string(login.port)};
    std::array<std::size_t, Settings.size()> order{0, 1, 2, 3};
    // Sorted by descending position, because a replacement moves what stands behind it: "wp"
    // replaced by "shop_db" shifts the rest of the text by 5.
    std::sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        return found[left]->value_start > found[right]->value_start;
    });
    std::string result(text);
    for (const std::size_t setting : order)
        result.replace(found[setting]->value_start, found[setting]->value_end - found[setting]->value_start,
                       escaped(values[setting]));
    return result;
}

}  // namespace zephrakon::core
