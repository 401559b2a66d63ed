#include "core/backup/dump_scanner.h"

#include <optional>

namespace zephrakon::core {
namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";
constexpr std::size_t kHeadLength = 40;
constexpr std::string_view kClientWords[] = {"?",      "charset", "clear",  "connect", "edit",    "ego",
                                             "exit",   "go",      "help",   "nopager", "notee",   "nowarning",
                                             "pager",  "print",   "prompt", "quit",    "rehash",  "sandbox",
                                             "source", "status",  "system", "tee",     "warnings"};

bool is_blank(char character)
{
    return kBlanks.find(character) != std::string_view::npos;
}

std::string lower_head(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(kBlanks);
    std::string head;
    if (start == std::string_view::npos)
        return head;
    for (const char character : text.substr(start, kHeadLength))
        head += (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a') : character;
    return head;
}

bool switches_database(std::string_view head)
{
    return head.starts_with("use ") || head.starts_with("use`") || head.starts_with("use\t") || head == "use" ||
        head.starts_with("create database") || head.starts_with("/*!40000 create database") ||
        head.starts_with("create schema");
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(kBlanks);
    return text.substr(start, end - start + 1);
}

// The new statement end of a delimiter line: what follows the word, blanks trimmed.
std::string_view delimiter_value(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(kBlanks);
    return trimmed(text.substr(start + 9));
}

std::string client_command(std::string_view word)
{
    return "its database.sql holds a command for the mariadb program itself (" + std::string(word) +
        "), which Zephrakon doesn't run";
}

// A quoted or bare user or host part of a DEFINER clause, from `at`; where it ends.
std::size_t definer_part_end(std::string_view line, std::size_t at)
{
    if (at >= line.size())
        return at;
    const char first = line[at];
    if (first == '"' || first == '\'' || first == '`') {
        const std::size_t close = line.find(first, at + 1);
        return close == std::string_view::npos ? line.size() : close + 1;
    }
    const std::size_t stop = line.find_first_of(" *@", at);
    return stop == std::string_view::npos ? line.size() : stop;
}

}  // namespace

std::string strip_definers(std::string_view line)
{
    constexpr std::string_view kDefiner = "DEFINER=";
    std::string result;
    std::size_t position = 0;
    while (true) {
        const std::size_t found = line.find(kDefiner, position);
        if (found == std::string_view::npos) {
            result.append(line.substr(position));
            return result;
        }
        result.append(line.substr(position, found - position));
        std::size_t end = definer_part_end(line, found + kDefiner.size());
        if (end < line.size() && line[end] == '@')
            end = definer_part_end(line, end + 1);
        if (end < line.size() && line[end] == ' ')
            ++end;
        position = end;
    }
}

bool DumpLineScanner::scan(Reading& reading, std::string_view text, bool backslash_escapes, std::string& error)
{
    bool content = false;
    std::size_t index = 0;
    const auto next = [&](std::size_t at) { return at + 1 < text.size() ? text[at + 1] : '\0'; };
    while (index < text.size()) {
        const char character = text[index];
        switch (reading.lexical) {
        case Lexical::normal:
            if (is_blank(character)) {
                ++index;
            } else if (character == '\'' || character == '"' || character == '`') {
                reading.lexical = character == '\'' ? Lexical::single_quoted
                    : character == '"'              ? Lexical::double_quoted
                                                    : Lexical::backquoted;
                content = true;
                ++index;
            } else if (character == '#') {
                index = text.size();
            } else if (character == '-' && next(index) == '-' &&
                       (index + 2 >= text.size() || is_blank(text[index + 2]))) {
                index = text.size();
            } else if (character == '/' && next(index) == '*') {
                const bool executable = (index + 2 < text.size() && text[index + 2] == '!') ||
                    (index + 3 < text.size() && text[index + 2] == 'M' && text[index + 3] == '!');
                if (executable) {
                    content = true;
                    index += 2;
                } else {
                    reading.lexical = Lexical::comment;
                    index += 2;
                }
            } else if (character == '\\') {
                if (next(index) != '-') {
                    error = client_command("\\" + std::string(index + 1 < text.size() ? 1 : 0, next(index)));
                    return false;
                }
                content = true;
                index += 2;
            } else {
                content = true;
                ++index;
            }
            break;
        case Lexical::single_quoted:
        case Lexical::double_quoted: {
            const char quote = reading.lexical == Lexical::single_quoted ? '\'' : '"';
            content = true;
            if (character == quote)
                reading.lexical = Lexical::normal;
            index += character == '\\' && backslash_escapes ? 2 : 1;
            break;
        }
        case Lexical::backquoted:
            content = true;
            if (character == '`')
                reading.lexical = Lexical::normal;
            ++index;
            break;
        case Lexical::comment:
            if (character == '*' && next(index) == '/') {
                reading.lexical = Lexical::normal;
                index += 2;
            } else {
                ++index;
            }
            break;
        }
    }
    if (reading.lexical != Lexical::normal || !content)
        return true;
    std::string_view end = text;
    while (!end.empty() && is_blank(end.back()))
        end.remove_suffix(1);
    reading.at_statement_start = end.ends_with(reading.delimiter);
    return true;
}

bool DumpLineScanner::line(std::string& text, std::string& error)
{
    const std::string head = lower_head(text);
    std::array<bool, 2> delimiter_line{false, false};
    bool drop = false;
    bool any_normal = false;
    for (std::size_t way = 0; way < readings_.size(); ++way) {
        Reading& reading = readings_[way];
        if (reading.lexical != Lexical::normal)
            continue;
        any_normal = true;
        if (!reading.at_statement_start)
            continue;
        if (switches_database(head)) {
            drop = true;
        } else if (head.starts_with("delimiter")) {
            const std::string_view value = delimiter_value(text);
            if (value.empty() || value.find('\\') != std::string_view::npos) {
                error = "its database.sql changes the statement end in a way Zephrakon doesn't run";
                return false;
            }
            reading.delimiter = std::string(value);
            delimiter_line[way] = true;
        } else {
            const std::string_view word = std::string_view(head).substr(0, head.find_first_of(" \t\n\v\f\r;"));
            for (const auto client_word : kClientWords) {
                if (word == client_word) {
                    error = client_command(word);
                    return false;
                }
            }
        }
    }
    if (any_normal &&
        (head.starts_with("-- dumping events for database") || head.starts_with("-- dumping routines for database")))
        extras_reached_ = true;
    if (drop) {
        text.clear();
        return true;
    }
    bool strip = false;
    for (std::size_t way = 0; way < readings_.size(); ++way)
        strip = strip || (!delimiter_line[way] && readings_[way].lexical == Lexical::normal);
    if (strip && (head.starts_with("/*!") || head.starts_with("create")))
        text = strip_definers(text);
    for (std::size_t way = 0; way < readings_.size(); ++way)
        if (!delimiter_line[way] && !scan(readings_[way], text, way == kEscaping, error))
            return false;
    return true;
}

}  // namespace zephrakon::core
