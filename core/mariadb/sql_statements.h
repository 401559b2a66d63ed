#pragma once

#include <string>
#include <string_view>

// The SQL texts the service runs as root to change MariaDB's accounts and databases, and the
// quoting they rest on. Every statement ends with ";" and a line feed. Pure.
namespace zephrakon::core {

// A backtick, the text with every backtick doubled, a backtick.
[[nodiscard]] std::string quote_sql_name(std::string_view text);

// An apostrophe, the text with every backslash and apostrophe doubled, an apostrophe.
[[nodiscard]] std::string quote_sql_text(std::string_view text);

// The database name as a GRANT pattern in which "_" and "%" match only themselves.
[[nodiscard]] std::string grant_database_pattern(std::string_view name);

// The text without spaces, tabs and carriage returns at either end (line feeds stay).
[[nodiscard]] std::string trim_blanks(std::string_view text);

// Makes the database and the login at localhost and 127.0.0.1 with the password and every right
// on that database alone; running it again brings the login back to that state.
[[nodiscard]] std::string create_database_sql(std::string_view database, std::string_view user,
                                              std::string_view password);

// Drops the database and the login at localhost, 127.0.0.1 and ::1.
[[nodiscard]] std::string drop_database_sql(std::string_view database, std::string_view user);

// Gives root the password at localhost, 127.0.0.1 and ::1 and removes every other root account,
// every anonymous account and every database right given to all (PUBLIC).
[[nodiscard]] std::string root_password_sql(std::string_view password);

// The shared sites' database www and login www, with rights on www and every www_ database.
[[nodiscard]] std::string shared_login_sql(std::string_view password);

}  // namespace zephrakon::core
