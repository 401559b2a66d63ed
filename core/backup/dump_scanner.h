#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/backup/session_modes.h"

// The line-by-line check of a database dump before the mariadb client runs it against a
// project's own database. The dump is read the way the client reads it (its lines, comments,
// quotes, escapes and statement ends, with the SQL mode the server reports after each statement),
// so that what the client would take for its own commands is refused, a line that is only a
// switch to or the making of another database is emptied (any other such statement is refused),
// the statement end may change only safely, and DEFINER clauses go so the loading login defines
// views, triggers, routines and events.
namespace zephrakon::core {

class DumpLineScanner {
public:
    // Looks at one line (without its line feed) and may empty or change it; a refusal refuses the
    // dump and says why.
    [[nodiscard]] base::Result<void> line(std::string& text);
    // The end of the dump: the client sends a statement left without its end too.
    [[nodiscard]] base::Result<void> finish();

    // The routines or events section has begun; it stays so to the end. It is loaded by a client
    // session of its own, so the reading starts afresh there.
    [[nodiscard]] bool extras_reached() const { return extras_reached_; }
    // The dump's opening SET statements (those before any other statement), as the client sent
    // them, each without its statement end; the extras part runs them first. Taken once, when the
    // extras section has begun.
    [[nodiscard]] std::vector<std::string> take_opening_sets() { return std::move(opening_sets_); }

private:
    // Where the client's reading stands, as in its own line reader.
    struct Reading {
        char in_string = 0;           // the quote of the string or name the reading is in
        bool in_comment = false;      // inside /* */
        bool in_executable = false;   // inside /*! */, as the client tracks it
        bool statement_empty = true;  // nothing of the next statement was taken yet
        std::string delimiter = ";";
    };

    // The statement being taken, as the client will send it.
    struct Statement {
        std::string text;            // its start (MaxStatementBytes at most)
        bool truncated = false;      // `text` is only its start
        bool began_in_line = false;  // it began on the line being scanned
    };

    // What one line held, for the decisions made after its scan.
    struct LineFacts {
        std::size_t ended = 0;     // statements that ended on it
        std::size_t sets = 0;      // of them, SET statements
        std::size_t switches = 0;  // of them, switches to or creations of a database
        bool switch_began_elsewhere = false;
    };

    // Whether the line was the client's own command and handled as one.
    [[nodiscard]] base::Result<bool> command_line(std::string_view head, std::string_view text);
    [[nodiscard]] base::Result<void> reach_extras();
    [[nodiscard]] base::Result<void> scan(std::string_view text, LineFacts& facts);
    [[nodiscard]] base::Result<void> step(std::string_view text, std::size_t& index, LineFacts& facts);
    [[nodiscard]] base::Result<void> end_statement(LineFacts& facts);
    void take(char character);
    void take_raw(char character);
    void keep_opening_set();
    void start_afresh();

    Reading reading_;
    Statement statement_;
    SessionModes modes_;
    bool extras_reached_ = false;
    bool other_statement_seen_ = false;  // a statement other than SET has ended
    std::vector<std::string> opening_sets_;
    std::size_t opening_bytes_ = 0;
    bool need_space_ = false;  // a comment ended: the client puts a space before the next character
};

// The line without its DEFINER=<user>[@<host>] clauses (and one space after each).
[[nodiscard]] std::string strip_definers(std::string_view line);

}  // namespace zephrakon::core
