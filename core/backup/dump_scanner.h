#pragma once

#include <array>
#include <string>
#include <string_view>

// The line-by-line check of a database dump before the mariadb client runs it against a
// project's own database: statements that switch to or make another database are emptied,
// commands of the client program itself are refused, the statement end may change only safely,
// and DEFINER clauses go so the loading login defines views, triggers, routines and events.
namespace zephrakon::core {

class DumpLineScanner {
public:
    // Looks at one line (without its line feed) and may empty or change it; false refuses the dump
    // with the reason in `error`.
    [[nodiscard]] bool line(std::string& text, std::string& error);

    // The routines or events section has begun; it stays so to the end.
    [[nodiscard]] bool extras_reached() const { return extras_reached_; }

private:
    enum class Lexical { normal, single_quoted, double_quoted, backquoted, comment };

    // Where one way of reading the dump stands after the lines so far.
    struct Reading {
        Lexical lexical = Lexical::normal;
        bool at_statement_start = true;  // the last line with content ended a statement
        std::string delimiter = ";";     // the statement end
    };

    // The client ends a string where the server does, and whether a backslash escapes the next
    // character depends on the session's SQL mode (NO_BACKSLASH_ESCAPES), which the dump itself
    // may set. So the dump is read both ways at once, and whatever either way finds counts.
    static constexpr std::size_t kEscaping = 0;  // a backslash in a string escapes the next character
    static constexpr std::size_t kLiteral = 1;   // NO_BACKSLASH_ESCAPES: a backslash is a character

    [[nodiscard]] static bool scan(Reading& reading, std::string_view text, bool backslash_escapes, std::string& error);

    std::array<Reading, 2> readings_;
    bool extras_reached_ = false;
};

// The line without its DEFINER=<user>[@<host>] clauses (and one space after each).
[[nodiscard]] std::string strip_definers(std::string_view line);

}  // namespace zephrakon::core
