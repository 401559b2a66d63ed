/*
 * Follows a database dump line by line as the mariadb client would read it, to refuse what must
 * not be loaded and to take out what isn't wanted. The caller passes the lines in order to line,
 * which may change or empty them, and calls finish after the last. There, DELIMITER lines and
 * definers are handled first, then scan walks the characters through step, and end_statement
 * judges each completed statement. Strings, comments and statements may span lines, so that state
 * lives in the object, and leaving out a line would put the reading out of step.
 */
#include "core/backup/dump_scanner.h"

#include <algorithm>
#include <vector>

#include "core/backup/executable_opening.h"

namespace zephrakon::core {
namespace {

constexpr std::string_view Blanks = " \t\n\v\f\r";
constexpr std::size_t HeadLength = 40;
// In lower case, as lower_head makes its text. DELIMITER and USE aren't listed because
// command_line and switches_database deal with them.
constexpr std::string_view ClientWords[] = {"?",      "charset", "clear",  "connect", "edit",    "ego",
                                            "exit",   "go",      "help",   "nopager", "notee",   "nowarning",
                                            "pager",  "print",   "prompt", "quit",    "rehash",  "sandbox",
                                            "source", "status",  "system", "tee",     "warnings"};

bool is_blank(char character)
{
    return Blanks.find(character) != std::string_view::npos;
}

bool is_quote(char character)
{
    return character == '\'' || character == '"' || character == '`';
}

// Past the end reads as NUL, so looking ahead needs no bounds check; where a real NUL must be told
// apart, the caller tests the index as well.
char at_or_nul(std::string_view text, std::size_t index)
{
    return index < text.size() ? text[index] : '\0';
}

// The first word of a text as the client looks for its own commands: up to a blank, ";" or NUL.
std::string_view first_word(std::string_view head)
{
    // The length 8 is given because the set itself ends in NUL, which a plain literal would lose.
    return head.substr(0, head.find_first_of(std::string_view(" \t\n\v\f\r;\0", 8)));
}

bool is_client_word(std::string_view word)
{
    for (const auto client_word : ClientWords)
        if (word == client_word)
            return true;
    return false;
}

// The new statement end of a DELIMITER line, taken as the client takes its argument: after the
// command word and blanks, up to a space, or between quotes. Empty when there is none.
std::string delimiter_argument(std::string_view text)
{
    std::size_t at = text.find_first_not_of(Blanks);
    while (at < text.size() && !is_blank(text[at]) && text[at] != '\0')
        ++at;
    while (at < text.size() && is_blank(text[at]))
        ++at;
    const char quote = at < text.size() && is_quote(text[at]) ? text[at++] : '\0';
    std::string value;
    for (; at < text.size() && text[at] != '\0'; ++at) {
        if ((quote == '\0' && text[at] == ' ') || (quote != '\0' && text[at] == quote))
            break;
        value += text[at];
    }
    return value;
}

// The first words of a statement as the server reads it: executable comments' markers skipped.
std::vector<std::string> statement_words(std::string_view text, std::size_t count)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size() && words.size() < count) {
        const std::string_view rest = text.substr(at);
        if (is_blank(text[at])) {
            ++at;
        } else if (rest.starts_with("/*!") || rest.starts_with("/*M!")) {
            const ExecutableOpening opening = executable_opening(text, at);
            const std::size_t end = text.find("*/", at);
            at += opening.run != CommentRun::never ? opening.length
                : end == std::string_view::npos    ? text.size()
                                                   : end + 2;
        } else if (rest.starts_with("*/")) {
            at += 2;
        } else {
            // The first character that can't be part of a plain word ends the search, so USE
            // followed by a quoted name gives only use.
            const std::size_t end =
                std::min(text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$", at),
                         text.size());
            if (end == at)
                break;
            std::string word(text.substr(at, end - at));
            for (char& letter : word)
                letter = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
            words.push_back(std::move(word));
            at = end;
        }
    }
    return words;
}

bool switches_database(const std::vector<std::string>& words)
{
    if (words.empty())
        return false;
    if (words[0] == "use")
        return true;
    // CREATE OR REPLACE DATABASE has its deciding word fourth, at index 3, which is why
    // end_statement asks for four words.
    std::size_t next = 1;
    if (words.size() > 2 && words[1] == "or" && words[2] == "replace")
        next = 3;
    return words[0] == "create" && words.size() > next && (words[next] == "database" || words[next] == "schema");
}

bool is_extras_heading(std::string_view head)
{
    return head.starts_with("-- dumping events for database") || head.starts_with("-- dumping routines for database");
}

std::string lower_head(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(Blanks);
    std::string head;
    if (start == std::string_view::npos)
        return head;
    for (const char character : text.substr(start, HeadLength))
        head += (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a') : character;
    return head;
}

constexpr std::size_t MaxStatementBytes = 4194304;
constexpr std::size_t MaxOpeningSets = 64;
constexpr std::size_t MaxOpeningBytes = 65536;
constexpr std::string_view BadEnd = "its database.sql changes the statement end in a way Zephrakon doesn't run";
constexpr std::string_view Switch =
    "its database.sql switches to or makes another database, which Zephrakon doesn't load";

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
    constexpr std::string_view Definer = "DEFINER=";
    std::string result;
    std::size_t position = 0;
    while (true) {
        const std::size_t found = line.find(Definer, position);
        if (found == std::string_view::npos) {
            result.append(line.substr(position));
            return result;
        }
        result.append(line.substr(position, found - position));
        std::size_t end = definer_part_end(line, found + Definer.size());
        if (end < line.size() && line[end] == '@')
            end = definer_part_end(line, end + 1);
        // One following space goes too, so CREATE DEFINER=a@b VIEW becomes CREATE VIEW with a
        // single space.
        if (end < line.size() && line[end] == ' ')
            ++end;
        position = end;
    }
}

void DumpLineScanner::take(char character)
{
    // Stands in for a plain comment that was dropped, so the words around it don't run together.
    // It can leave a blank at the start of a statement, which lower_head and statement_words skip.
    if (need_space_ && !is_blank(character))
        take_raw(' ');
    need_space_ = false;
    take_raw(character);
}

void DumpLineScanner::take_raw(char character)
{
    // scan clears this flag at the start of each line, so it holds only while the line that began
    // the statement is being read.
    if (reading_.statement_empty)
        statement_.began_in_line = true;
    reading_.statement_empty = false;
    // Text past the limit isn't kept, but the reading goes on, so the statement's end is still
    // found.
    if (statement_.text.size() < MaxStatementBytes)
        statement_.text += character;
    else
        statement_.truncated = true;
}

void DumpLineScanner::keep_opening_set()
{
    if (other_statement_seen_ || extras_reached_ || statement_.truncated)
        return;
    // The size is added even for a setting that is then left out, so once the total passes 65536
    // later ones are left out too, however short.
    opening_bytes_ += statement_.text.size();
    if (opening_sets_.size() >= MaxOpeningSets || opening_bytes_ > MaxOpeningBytes)
        return;
    std::string text = statement_.text;
    while (!text.empty() && is_blank(text.back()))
        text.pop_back();
    opening_sets_.push_back(std::move(text));
}

void DumpLineScanner::start_afresh()
{
    reading_ = Reading{};
    statement_ = Statement{};
    modes_ = SessionModes{};
    need_space_ = false;
}

base::Result<void> DumpLineScanner::end_statement(LineFacts& facts)
{
    ++facts.ended;
    const std::string head = lower_head(statement_.text);
    const std::string_view word = first_word(head);
    // command_line sees only commands that open a line; this catches one that comes after another
    // statement on the same line.
    if (is_client_word(word))
        return base::failed(client_command(word));
    if (head.starts_with("delimiter"))
        return base::failed(std::string(BadEnd));
    const std::vector<std::string> words = statement_words(statement_.text, 4);
    if (switches_database(words)) {
        // Not refused yet: only line can tell whether the switch had the line to itself and can be
        // removed.
        ++facts.switches;
        facts.switch_began_elsewhere = facts.switch_began_elsewhere || !statement_.began_in_line;
    } else if (!words.empty() && words[0] == "set") {
        keep_opening_set();
    }
    // Set after keep_opening_set has looked at it; from the first statement that isn't a SET, no
    // later SET counts as an opening one.
    other_statement_seen_ = other_statement_seen_ || (!words.empty() && words[0] != "set");
    // A changed quoting mode takes hold with the next statement, since step asks modes_ for the
    // current one.
    ZEPH_TRY_VOID(modes_.after(statement_.text, statement_.truncated));
    statement_ = Statement{};
    reading_.statement_empty = true;
    return base::succeeded();
}

// One step of the client's reading of a line, in the order its own reader tests the cases.
base::Result<void> DumpLineScanner::step(std::string_view text, std::size_t& index, LineFacts& facts)
{
    Reading& reading = reading_;
    const char character = text[index];
    const QuoteModes modes = modes_.current();
    if (reading.statement_empty && is_blank(character)) {
        ++index;
        return base::succeeded();
    }
    // A backslash is an ordinary character inside backquotes, inside double quotes under
    // ANSI_QUOTES, and inside strings when backslash escapes are off. Outside strings it can start
    // a client command.
    const bool escapes = reading.in_string != '`' && !(reading.in_string == '"' && modes.ansi_quotes) &&
        !(reading.in_string != 0 && !modes.backslash_escapes);
    if (!reading.in_comment && character == '\\' && escapes) {
        const char next = at_or_nul(text, index + 1);
        // The next character is taken along untested, so an escaped quote doesn't close the
        // string. Outside strings, \N is SQL's NULL and is kept as well.
        if (reading.in_string != 0 || next == 'N') {
            take('\\');
            if (index + 1 < text.size())
                take(next);
            index += 2;
            return base::succeeded();
        }
        if (next == '-' && index + 1 < text.size()) {
            index += 2;
            return base::succeeded();
        }
        return base::failed(client_command("\\" + std::string(index + 1 < text.size() ? 1 : 0, next)));
    }
    const std::string_view rest = text.substr(index);
    if (!reading.in_comment && reading.in_string == 0 && rest.starts_with(reading.delimiter)) {
        index += reading.delimiter.size();
        return end_statement(facts);
    }
    // The character after a double dash decides: 5--3 in the middle of a statement is arithmetic,
    // while a blank or the line's end after the dashes, or an empty statement before them, makes a
    // comment.
    const char second = at_or_nul(text, index + 2);
    if (!reading.in_comment && reading.in_string == 0 &&
        (character == '#' ||
         (rest.starts_with("--") && (is_blank(second) || second == '\0' || reading.statement_empty)))) {
        index = text.size();
        return base::succeeded();
    }
    if (reading.in_string == 0 && rest.starts_with("/*") && !rest.starts_with("/*!") && !rest.starts_with("/*M!")) {
        reading.in_comment = true;
        index += 2;
        return base::succeeded();
    }
    if (reading.in_comment && !reading.in_executable && rest.starts_with("*/")) {
        reading.in_comment = false;
        need_space_ = true;
        index += 2;
        return base::succeeded();
    }
    if (reading.in_string == 0 && rest.starts_with("/*!"))
        reading.in_executable = true;
    else if (reading.in_string == 0 && reading.in_executable && rest.starts_with("*/"))
        reading.in_executable = false;
    // A doubled quote inside a string closes it and opens it again at once, which comes to the
    // same. Other kinds of quotes inside it don't count.
    if (character == reading.in_string)
        reading.in_string = 0;
    else if (!reading.in_comment && reading.in_string == 0 && is_quote(character))
        reading.in_string = character;
    if (!reading.in_comment)
        take(character);
    ++index;
    return base::succeeded();
}

base::Result<void> DumpLineScanner::scan(std::string_view text, LineFacts& facts)
{
    statement_.began_in_line = false;
    std::size_t index = 0;
    while (index < text.size())
        ZEPH_TRY_VOID(step(text, index, facts));
    // The client ends each line it keeps with a line feed.
    if (!reading_.in_comment && !reading_.statement_empty)
        take_raw('\n');
    return base::succeeded();
}

// A line at a statement start that the client takes as its own command: a DELIMITER line is
// followed, any other command refused.
base::Result<bool> DumpLineScanner::command_line(std::string_view head, std::string_view text)
{
    if (head.starts_with("delimiter")) {
        const std::string value = delimiter_argument(text);
        // An empty value would match everywhere in step without moving on, and one that starts
        // with a backslash would not be reached, as step tests backslashes first.
        if (value.empty() || value.find('\\') != std::string::npos)
            return base::failed(std::string(BadEnd));
        reading_.delimiter = value;
        return true;
    }
    const std::string_view word = first_word(head);
    if (is_client_word(word))
        return base::failed(client_command(word));
    return false;
}

base::Result<void> DumpLineScanner::reach_extras()
{
    // Set first, so that a SET left open before the heading isn't kept as an opening one when
    // finish ends it.
    extras_reached_ = true;
    ZEPH_TRY_VOID(finish());
    start_afresh();
    return base::succeeded();
}

base::Result<void> DumpLineScanner::line(std::string& text)
{
    // A line that begins inside a string or comment carries on with its content, so a heading or
    // command word at its start means nothing there.
    const bool outside = reading_.in_string == 0 && !reading_.in_comment;
    const std::string head = outside ? lower_head(text) : std::string();
    if (outside && !extras_reached_ && is_extras_heading(head))
        ZEPH_TRY_VOID(reach_extras());
    // Taken after reach_extras, which may have emptied the statement.
    const bool at_start = outside && reading_.statement_empty;
    if (at_start) {
        ZEPH_TRY(auto handled, command_line(head, text));
        if (handled)
            return base::succeeded();
    }
    if (outside && (head.starts_with("/*!") || head.starts_with("create")))
        text = strip_definers(text);
    LineFacts facts;
    ZEPH_TRY_VOID(scan(text, facts));
    const bool ends_clean = reading_.statement_empty && !reading_.in_comment && reading_.in_string == 0;
    if (facts.switches > 0) {
        // The line can be dropped only when the switch is its one statement. USE shop; alone is
        // emptied, while USE shop; DROP TABLE t; has two ends and is refused.
        if (!at_start || !ends_clean || facts.ended != 1 || facts.switch_began_elsewhere)
            return base::failed(std::string(Switch));
        text.clear();
        return base::succeeded();
    }
    return base::succeeded();
}

base::Result<void> DumpLineScanner::finish()
{
    // A last statement without its delimiter is judged as if it had ended. A switch is refused
    // here, because its line has already gone back to the caller and can't be emptied.
    if (reading_.statement_empty)
        return base::succeeded();
    LineFacts facts;
    ZEPH_TRY_VOID(end_statement(facts));
    if (facts.switches > 0)
        return base::failed(std::string(Switch));
    return base::succeeded();
}

}  // namespace zephrakon::core
