#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/result/result.h"

// What the mariadb client learns from the server after each statement of a load: whether a
// backslash in a string escapes the next character (off under NO_BACKSLASH_ESCAPES, and in
// double-quoted strings also under ANSI_QUOTES). The client reads the rest of the file by it, so
// the dump scanner follows it through the SET statements of the dump, starting from the SQL mode
// the load's header pins.
namespace zephrakon::core {

struct QuoteModes {
    bool backslash_escapes = true;  // NO_BACKSLASH_ESCAPES is off
    bool ansi_quotes = false;       // ANSI_QUOTES (or a mode that holds it) is on

    bool operator==(const QuoteModes&) const = default;
};

class SessionModes {
public:
    // The modes the next statement is read with.
    [[nodiscard]] QuoteModes current() const { return modes_; }

    // Follows one statement as the client sends it to the server (its comments dropped, its
    // executable comments kept; `truncated` when only its start is given). Refused, with the
    // reason, when it may change the SQL mode in a way that can't be followed here.
    [[nodiscard]] base::Result<void> after(std::string_view statement, bool truncated);

private:
    QuoteModes modes_;
    std::map<std::string, QuoteModes> copies_;  // user variables that hold a copy of the session's SQL mode
};

// The modes of an SQL mode value (a comma-separated list of names); false for a name MariaDB
// doesn't know, which would make the statement fail.
[[nodiscard]] bool quote_modes_of(std::string_view value, QuoteModes& modes);

}  // namespace zephrakon::core
