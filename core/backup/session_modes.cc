/*
 * Follows, statement by statement, how a session's SQL mode changes the reading of quotes and
 * backslashes. Each statement is cut into tokens under the modes in force, and a SET is then split
 * into assignments. A sql_mode value that can be worked out becomes the new modes_, while copies_
 * remembers which user variables hold an earlier mode, so that a later SET can put it back. A mode
 * change that can't be worked out is refused. Statements must come in the order the session runs
 * them, since each is read with the modes the ones before it left.
 */
#include "core/backup/session_modes.h"

#include <optional>
#include <vector>

#include "core/backup/executable_opening.h"

namespace zephrakon::core {
namespace {

constexpr std::string_view CantFollow =
    "its database.sql changes the SQL mode in a way Zephrakon can't follow, so it can't be read safely";
constexpr std::string_view Dynamic = "its database.sql runs statements it builds itself, which Zephrakon doesn't run";

// SQL mode names of MariaDB; the second value tells whether the name turns ANSI_QUOTES on.
constexpr std::pair<std::string_view, bool> ModeNames[] = {
    {"ALLOW_INVALID_DATES", false},
    {"ANSI", true},
    {"ANSI_QUOTES", true},
    {"DB2", true},
    {"EMPTY_STRING_IS_NULL", false},
    {"ERROR_FOR_DIVISION_BY_ZERO", false},
    {"HIGH_NOT_PRECEDENCE", false},
    {"IGNORE_BAD_TABLE_OPTIONS", false},
    {"IGNORE_SPACE", false},
    {"MAXDB", true},
    {"MSSQL", true},
    {"MYSQL323", false},
    {"MYSQL40", false},
    {"NO_AUTO_CREATE_USER", false},
    {"NO_AUTO_VALUE_ON_ZERO", false},
    {"NO_BACKSLASH_ESCAPES", false},
    {"NO_DIR_IN_CREATE", false},
    {"NO_ENGINE_SUBSTITUTION", false},
    {"NO_FIELD_OPTIONS", false},
    {"NO_KEY_OPTIONS", false},
    {"NO_TABLE_OPTIONS", false},
    {"NO_UNSIGNED_SUBTRACTION", false},
    {"NO_ZERO_DATE", false},
    {"NO_ZERO_IN_DATE", false},
    {"ONLY_FULL_GROUP_BY", false},
    {"ORACLE", true},
    {"PAD_CHAR_TO_FULL_LENGTH", false},
    {"PIPES_AS_CONCAT", false},
    {"POSTGRESQL", true},
    {"REAL_AS_FLOAT", false},
    {"SIMULTANEOUS_ASSIGNMENT", false},
    {"STRICT_ALL_TABLES", false},
    {"STRICT_TRANS_TABLES", false},
    {"TIME_ROUND_FRACTIONAL", false},
    {"TRADITIONAL", false},
};

// Backquoted names become word, like bare ones; text is a string in single or double quotes,
// whatever the mode.
enum class Kind { word, user_variable, system_variable, text, symbol };

struct Token {
    Kind kind;
    std::string text;  // words and variable names in lower case; a string's characters as given
};

struct Tokens {
    std::vector<Token> list;
    bool late_version = false;  // a part sits in an executable comment that a server may skip
};

char lower(char character)
{
    return (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a') : character;
}

// Bytes from 0x80 up count, so a UTF-8 name stays in one piece; the cast is needed because char
// may be signed.
bool is_name_character(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
        (character >= '0' && character <= '9') || character == '_' || character == '$' ||
        static_cast<unsigned char>(character) >= 0x80;
}

bool is_blank(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\f' ||
        character == '\v';
}

// A quoted string or name from its opening quote; `at` moves past it.
std::string quoted(std::string_view text, std::size_t& at, bool escapes)
{
    const char quote = text[at++];
    std::string value;
    while (at < text.size()) {
        const char character = text[at++];
        if (character == '\\' && escapes && at < text.size()) {
            // The character after a backslash is taken as it stands (\n gives n), which is enough
            // to keep an escaped quote from ending the string.
            value += text[at++];
        } else if (character == quote) {
            // A doubled quote stands for one: 'it''s' gives it's. A single one ends the string,
            // and without one the value runs to the end of the text.
            if (at < text.size() && text[at] == quote) {
                value += quote;
                ++at;
            } else {
                return value;
            }
        } else {
            value += character;
        }
    }
    return value;
}

// Dots are part of the name, so session.sql_mode comes back whole and the caller can take the
// scope off.
std::string name_at(std::string_view text, std::size_t& at)
{
    std::string name;
    while (at < text.size() && (is_name_character(text[at]) || text[at] == '.'))
        name += lower(text[at++]);
    return name;
}

// Skips an executable comment's opening and its version, or the whole comment when a server never
// runs it; notes a version a server may not run.
void skip_executable_opening(std::string_view text, std::size_t& at, Tokens& tokens)
{
    const ExecutableOpening opening = executable_opening(text, at);
    if (opening.run == CommentRun::never) {
        // The search starts behind the version; a comment that isn't closed swallows the rest of
        // the text.
        const std::size_t end = text.find("*/", at + opening.length);
        at = end == std::string_view::npos ? text.size() : end + 2;
        return;
    }
    at += opening.length;
    tokens.late_version = tokens.late_version || opening.run == CommentRun::maybe;
}

Tokens tokenize(std::string_view text, QuoteModes modes)
{
    Tokens tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const char character = text[at];
        const std::string_view rest = text.substr(at);
        if (is_blank(character)) {
            // This test must come before the one for a single @, or @@sql_mode would be read as a
            // user variable.
            ++at;
        } else if (rest.starts_with("/*!") || rest.starts_with("/*M!")) {
            skip_executable_opening(text, at, tokens);
        } else if (rest.starts_with("*/")) {
            at += 2;
        } else if (character == '\'' || character == '"') {
            // With ANSI_QUOTES on, double quotes enclose a name, in which a backslash is an
            // ordinary character.
            const bool escapes = modes.backslash_escapes && !(character == '"' && modes.ansi_quotes);
            tokens.list.push_back({Kind::text, quoted(text, at, escapes)});
        } else if (character == '`') {
            std::string name = quoted(text, at, false);
            for (char& letter : name)
                letter = lower(letter);
            tokens.list.push_back({Kind::word, name});
        } else if (rest.starts_with("@@")) {
            at += 2;
            std::string name = name_at(text, at);
            // Both prefixes mean the session's own value, so @@session.sql_mode and @@sql_mode
            // give the same token; global. stays on the name and keeps that one apart.
            for (const std::string_view scope : {"session.", "local."})
                if (name.starts_with(scope))
                    name.erase(0, scope.size());
            tokens.list.push_back({Kind::system_variable, name});
        } else if (character == '@') {
            ++at;
            const bool quoted_name = at < text.size() && (text[at] == '\'' || text[at] == '"' || text[at] == '`');
            std::string name = quoted_name ? quoted(text, at, false) : name_at(text, at);
            for (char& letter : name)
                letter = lower(letter);
            tokens.list.push_back({Kind::user_variable, name});
        } else if (is_name_character(character)) {
            tokens.list.push_back({Kind::word, name_at(text, at)});
        } else if (rest.starts_with(":=")) {
            tokens.list.push_back({Kind::symbol, ":="});
            at += 2;
        } else {
            tokens.list.push_back({Kind::symbol, std::string(1, character)});
            ++at;
        }
    }
    return tokens;
}

bool is_word(const Token& token, std::string_view word)
{
    return token.kind == Kind::word && token.text == word;
}

// One assignment of a SET statement, split at its operator.
struct Assignment {
    bool global = false;
    std::vector<Token> target;
    std::vector<Token> value;
};

// Splits a SET statement at its top-level commas, starting behind the word SET. The result has at
// least one entry, and an entry's target may be empty or several tokens long, so callers check its
// size first.
std::vector<Assignment> assignments_of(const std::vector<Token>& list)
{
    std::vector<Assignment> result(1);
    // Kept across commas: in SET GLOBAL a=1, b=2 both are global, until a session or local says
    // otherwise.
    bool global = false;
    bool in_value = false;
    int depth = 0;
    for (std::size_t index = 1; index < list.size(); ++index) {
        const Token& token = list[index];
        if (token.kind == Kind::symbol && depth == 0 && token.text == ",") {
            result.emplace_back();
            in_value = false;
            continue;
        }
        // Commas inside parentheses belong to a value: SET @a=CONCAT('x','y'), @b=1 is two
        // assignments, not three.
        if (token.kind == Kind::symbol && (token.text == "(" || token.text == ")"))
            depth += token.text == "(" ? 1 : -1;
        Assignment& current = result.back();
        // A scope word counts only at the start of a target; elsewhere it is an ordinary token.
        if (!in_value && current.target.empty() && token.kind == Kind::word &&
            (token.text == "global" || token.text == "session" || token.text == "local")) {
            global = token.text == "global";
            continue;
        }
        // Only the first operator splits; a later = is part of the value.
        if (!in_value && token.kind == Kind::symbol && (token.text == "=" || token.text == ":=") && depth == 0) {
            in_value = true;
            continue;
        }
        current.global = global;
        (in_value ? current.value : current.target).push_back(token);
    }
    return result;
}

bool is_session_sql_mode(const Token& token)
{
    return (token.kind == Kind::system_variable || token.kind == Kind::word) && token.text == "sql_mode";
}

// True for both spellings, SET GLOBAL sql_mode and SET @@global.sql_mode. The target must not be
// empty, as its first token is read unchecked.
bool is_global_sql_mode(const Assignment& assignment)
{
    const Token& token = assignment.target.front();
    return (assignment.global && is_session_sql_mode(token)) ||
        (token.kind == Kind::system_variable && token.text == "global.sql_mode");
}

}  // namespace

// Works out the quote rules from a comma-separated mode list, ignoring letter case and blanks
// around names. An empty list is valid and gives backslash escapes on and ANSI_QUOTES off;
// "ANSI_QUOTES, NO_BACKSLASH_ESCAPES" gives the reverse of both. An unknown or empty name, as
// after a trailing comma, returns false and leaves `modes` untouched.
bool quote_modes_of(std::string_view value, QuoteModes& modes)
{
    QuoteModes found{true, false};
    std::size_t start = 0;
    while (!value.empty() && start <= value.size()) {
        const std::size_t comma = value.find(',', start);
        std::string name(value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        while (!name.empty() && is_blank(name.back()))
            name.pop_back();
        while (!name.empty() && is_blank(name.front()))
            name.erase(0, 1);
        for (char& letter : name)
            letter = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
        bool known = false;
        for (const auto& [mode, ansi] : ModeNames) {
            if (name == mode) {
                known = true;
                found.ansi_quotes = found.ansi_quotes || ansi;
                found.backslash_escapes = found.backslash_escapes && name != "NO_BACKSLASH_ESCAPES";
            }
        }
        if (!known)
            return false;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    modes = found;
    return true;
}

// Takes one ended statement and brings modes_ and copies_ up to date. Results are gathered in
// `next` and `copied` and stored only after the whole statement was read, so a refusal leaves both
// members as they were.
base::Result<void> SessionModes::after(std::string_view statement, bool truncated)
{
    const Tokens tokens = tokenize(statement, modes_);
    const std::vector<Token>& list = tokens.list;
    if (list.empty())
        return base::succeeded();
    // SET STATEMENT ... FOR sets variables for one statement only, so it is handled with the other
    // statements.
    const bool is_set = is_word(list.front(), "set") && !(list.size() > 1 && is_word(list[1], "statement"));
    if (!is_set) {
        // The text such a statement runs comes from elsewhere, so a mode change in it couldn't be
        // seen here.
        if (is_word(list.front(), "execute") || is_word(list.front(), "prepare"))
            return base::failed(std::string(Dynamic));
        // A routine may set any variable, and so may the statement after SET STATEMENT ... FOR.
        if (truncated || is_word(list.front(), "call") || is_word(list.front(), "set"))
            copies_.clear();
        // A statement that names a variable may assign it, as SELECT ... INTO @a does, so its copy
        // is forgotten even if it was only read.
        for (const Token& token : list)
            if (token.kind == Kind::user_variable)
                copies_.erase(token.text);
        return base::succeeded();
    }
    const std::vector<Assignment> assignments = assignments_of(list);
    std::optional<QuoteModes> next;
    std::map<std::string, std::optional<QuoteModes>> copied;
    // Set when the statement holds something not fully followed: a cut text, a comment the server
    // may skip, or an assignment to anything but a user variable or the session's sql_mode.
    bool other = truncated || tokens.late_version;
    for (const Assignment& assignment : assignments) {
        // SET NAMES utf8mb4 ends here: its target is two tokens.
        if (assignment.target.size() != 1) {
            other = true;
            continue;
        }
        const Token& target = assignment.target.front();
        const std::vector<Token>& value = assignment.value;
        if (target.kind == Kind::user_variable) {
            const bool copy =
                value.size() == 1 && value[0].kind == Kind::system_variable && value[0].text == "sql_mode";
            // The copy holds the modes from before this statement. In SET @OLD=@@sql_mode,
            // sql_mode='ANSI' the variable old keeps the earlier modes, and a later SET
            // sql_mode=@OLD brings them back. A variable given another value is noted as empty, so
            // that its old copy goes.
            copied[target.text] = copy ? std::optional<QuoteModes>(modes_) : std::nullopt;
            continue;
        }
        if (!is_session_sql_mode(target) || is_global_sql_mode(assignment)) {
            other = true;
            continue;
        }
        QuoteModes modes;
        // DEFAULT is excluded because it stands for the server's own setting, which isn't known
        // here. A number such as 0 is read as a word, matches no mode name and is refused below.
        if (value.size() == 1 && (value[0].kind == Kind::text || value[0].kind == Kind::word) &&
            value[0].text != "default" && quote_modes_of(value[0].text, modes)) {
            next = modes;
        } else if (value.size() == 1 && value[0].kind == Kind::user_variable && copies_.contains(value[0].text)) {
            next = copies_.at(value[0].text);
        } else if (!(value.size() == 1 && value[0].kind == Kind::system_variable && value[0].text == "sql_mode")) {
            return base::failed(std::string(CantFollow));
        }
    }
    // A mode change is accepted only when the rest of the statement is followed too; SET NAMES
    // utf8mb4, sql_mode='ANSI' is refused, while either half alone passes.
    if (next && other)
        return base::failed(std::string(CantFollow));
    // If part of the statement wasn't followed, a new copy can't be relied on, so the variable is
    // dropped and a later sql_mode=@name is refused.
    for (const auto& [name, modes] : copied) {
        if (modes && !other)
            copies_[name] = *modes;
        else
            copies_.erase(name);
    }
    if (next)
        modes_ = *next;
    return base::succeeded();
}

}  // namespace zephrakon::core
