/*
 * Splits a whole SQL text into the client's own commands and the statements that would go to the
 * server. While nothing is pending, read_line looks for a command word, and other lines go to
 * add_line, which scans them byte by byte. Text collects in a string per line, moves on to
 * buffer_, and is handed over by send when the delimiter or the end of the file is reached. Each
 * sent statement also updates the tracked SQL mode, which decides how later quotes and backslashes
 * are read, so statements must be handled strictly in order. server_words works alone on a single
 * statement.
 */
#include "fuzz/support/mariadb_client_model.h"

#include <cctype>

#include "core/backup/executable_opening.h"
#include "core/backup/session_modes.h"

namespace zephrakon::fuzz {
namespace {

// Compared with the whole lower-case word. DELIMITER isn't listed because read_line and send test
// for it by prefix.
constexpr std::string_view Words[] = {"?",      "charset", "clear",  "connect",   "edit",   "ego",   "exit",    "go",
                                      "help",   "nopager", "notee",  "nowarning", "pager",  "print", "prompt",  "quit",
                                      "rehash", "sandbox", "source", "status",    "system", "tee",   "warnings"};

bool space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string lower(std::string_view text)
{
    std::string out;
    for (const char c : text)
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// The command word at the start of `text`, lower case.
std::string command_word(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && space(text[at]))
        ++at;
    std::size_t end = at;
    // "quit;" gives "quit", while "exit(1)" stays one word and so matches no command.
    while (end < text.size() && !space(text[end]) && text[end] != ';' && text[end] != '\0')
        ++end;
    return lower(text.substr(at, end - at));
}

bool is_word(const std::string& word)
{
    for (const auto known : Words)
        if (word == known)
            return true;
    return false;
}

// The DELIMITER command's argument, as the client's argument reader takes it.
std::string delimiter_of(std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size() && space(line[at]))
        ++at;
    while (at < line.size() && !space(line[at]) && line[at] != '\0')
        ++at;
    while (at < line.size() && space(line[at]))
        ++at;
    char quote = 0;
    if (at < line.size() && (line[at] == '\'' || line[at] == '"' || line[at] == '`'))
        quote = line[at++];
    std::string value;
    // Without a quote only a space or NUL ends the value, so a tab stays in it: "delimiter // x"
    // gives "//". A quoted value may hold spaces, and without a closing quote it runs to the end
    // of the line.
    while (at < line.size() && line[at] != '\0' && !(quote == 0 && line[at] == ' ') &&
           !(quote != 0 && line[at] == quote))
        value += line[at++];
    return value;
}

class Client {
public:
    ClientReading run(std::string_view file)
    {
        std::size_t start = 0;
        while (start < file.size() && !stopped_) {
            const std::size_t end = file.find('\n', start);
            const std::string_view line =
                file.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            read_line(line);
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        // A last statement without a delimiter is still sent, but not after a stop.
        if (!stopped_ && !buffer_.empty())
            send();
        return result_;
    }

private:
    void read_line(std::string_view line)
    {
        // Inside a string, a comment or a started statement, a line such as "quit" is plain text,
        // so all three states must be clear.
        if (buffer_.empty() && !comment_ && in_string_ == 0) {
            // Only the prefix counts: "delimiterx //" sets the delimiter to "//" too. A refused
            // value leaves the old delimiter in force.
            if (lower(command_word(line)).starts_with("delimiter")) {
                const std::string value = delimiter_of(line);
                if (value.empty() || value.find('\\') != std::string::npos)
                    result_.bad_delimiter = true;
                else
                    delimiter_ = value;
                return;
            }
            const std::string word = command_word(line);
            if (is_word(word)) {
                result_.commands.push_back(word);
                return;
            }
        }
        add_line(line);
    }

    char at(std::string_view line, std::size_t index) const { return index < line.size() ? line[index] : '\0'; }

    // `out` holds what this line adds. It must be moved to buffer_ before each send and wherever a
    // comment cuts the line, or text would be lost or put out of order.
    void add_line(std::string_view line)
    {
        std::string out;
        for (std::size_t pos = 0; pos < line.size() && !stopped_; ++pos) {
            // The server reports the mode after each statement, and the client reads on by it.
            const core::QuoteModes modes = modes_.current();
            const char c = line[pos];
            // Keeps buffer_ empty over blank lines and indents between statements, which
            // read_line's command check relies on.
            if (space(c) && out.empty() && buffer_.empty())
                continue;
            // A backslash is ordinary text inside backticks, inside double quotes under
            // ansi_quotes, and in every string when backslash escapes are off. Elsewhere it takes
            // the next byte with it, so the quote in 'a\'b' doesn't close the string.
            if (!comment_ && c == '\\' && in_string_ != '`' && !(in_string_ == '"' && modes.ansi_quotes) &&
                !(in_string_ != 0 && !modes.backslash_escapes)) {
                if (pos + 1 >= line.size()) {
                    if (in_string_ == 0)
                        result_.commands.push_back("\\");
                    else
                        out += '\\';
                    break;
                }
                const char next = line[++pos];
                // \N is SQL's NULL and belongs to the statement; other pairs outside strings are
                // recorded as commands and left out of its text.
                if (in_string_ != 0 || next == 'N') {
                    out += '\\';
                    out += next;
                } else {
                    result_.commands.push_back(std::string("\\") + next);
                }
                continue;
            }
            // delimiter_ is never empty, since read_line refuses an empty value; an empty one
            // would match everywhere and wrap the subtraction below. `pos` stops on the
            // delimiter's last byte because the loop steps once more.
            if (!comment_ && in_string_ == 0 && line.substr(pos).starts_with(delimiter_)) {
                pos += delimiter_.size() - 1;
                buffer_ += out;
                out.clear();
                send();
                continue;
            }
            const char second = at(line, pos + 2);
            // "--" needs white space or the line's end after it, so "5--1" remains arithmetic; at
            // the very start of a statement it is a comment regardless. The rest of the line is
            // dropped, with any delimiter in it.
            if (!comment_ && in_string_ == 0 &&
                (c == '#' ||
                 (c == '-' && at(line, pos + 1) == '-' &&
                  (space(second) || second == '\0' || (buffer_.empty() && out.empty()))))) {
                buffer_ += out;
                out.clear();
                break;
            }
            if (in_string_ == 0 && c == '/' && at(line, pos + 1) == '*' &&
                !(second == '!' || (second == 'M' && at(line, pos + 3) == '!'))) {
                ++pos;
                comment_ = true;
                buffer_ += out;
                out.clear();
                continue;
            }
            if (comment_ && !executable_ && c == '*' && at(line, pos + 1) == '/') {
                ++pos;
                comment_ = false;
                buffer_ += out;
                out.clear();
                need_space_ = true;
                continue;
            }
            if (in_string_ == 0 && c == '/' && at(line, pos + 1) == '*' && second == '!')
                executable_ = true;
            else if (in_string_ == 0 && executable_ && c == '*' && at(line, pos + 1) == '/')
                executable_ = false;
            // Only the quote that opened the string closes it. A doubled quote, as in 'it''s',
            // closes and reopens at once, which gives the same text.
            if (c == in_string_)
                in_string_ = 0;
            else if (!comment_ && in_string_ == 0 && (c == '\'' || c == '"' || c == '`'))
                in_string_ = c;
            if (!comment_) {
                if (need_space_ && !space(c))
                    out += ' ';
                need_space_ = false;
                out += c;
            }
        }
        // The line break goes back in, as a string may run over several lines. Nothing is added
        // between statements, so buffer_ stays empty there.
        if (!out.empty() || !buffer_.empty()) {
            out += '\n';
            if (!comment_)
                buffer_ += out;
        }
    }

    void send()
    {
        // Commands also turn up here, because read_line sees only the start of a line: in "SELECT
        // 1; quit;" the second piece is a command, not a statement.
        const std::string word = command_word(buffer_);
        if (is_word(word)) {
            result_.commands.push_back(word);
        } else if (lower(word).starts_with("delimiter")) {
            result_.bad_delimiter = true;
        } else {
            result_.statements.push_back(buffer_);
            // Once the mode is unknown, the ends of later strings can't be told, so reading stops
            // here.
            if (!modes_.after(buffer_, false)) {
                result_.unknown_mode = true;
                stopped_ = true;
            }
        }
        buffer_.clear();
    }

    ClientReading result_;
    std::string buffer_;
    std::string delimiter_ = ";";
    // The quote character of the open string, or 0 outside strings; kept from line to line.
    char in_string_ = 0;
    bool comment_ = false;
    bool executable_ = false;
    bool need_space_ = false;
    bool stopped_ = false;
    core::SessionModes modes_;
};

}  // namespace

ClientReading read_as_client(std::string_view file)
{
    return Client().run(file);
}

// Stops after four words or at the first byte that can't belong to one: "CREATE TABLE `t`" gives
// "create" and "table".
std::vector<std::string> server_words(std::string_view statement)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < statement.size() && words.size() < 4) {
        const std::string_view rest = statement.substr(at);
        if (space(statement[at])) {
            ++at;
        } else if (rest.starts_with("/*!") || rest.starts_with("/*M!")) {
            const core::ExecutableOpening opening = core::executable_opening(statement, at);
            const std::size_t close = statement.find("*/", at);
            at = opening.run != core::CommentRun::never ? at + opening.length
                : close == std::string_view::npos       ? statement.size()
                                                        : close + 2;
        } else if (rest.starts_with("*/")) {
            at += 2;
        } else if (std::isalnum(static_cast<unsigned char>(statement[at])) || statement[at] == '_' ||
                   statement[at] == '$') {
            std::string word;
            while (at < statement.size() &&
                   (std::isalnum(static_cast<unsigned char>(statement[at])) || statement[at] == '_' ||
                    statement[at] == '$'))
                word += statement[at++];
            words.push_back(lower(word));
        } else {
            break;
        }
    }
    return words;
}

}  // namespace zephrakon::fuzz
