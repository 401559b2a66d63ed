/*
 * Builds SQL scripts as text for the service to run; nothing here talks to a server. Names and
 * passwords given by callers go in through the quoting functions, while hosts and the www names
 * are fixed text. The account and database scripts use IF EXISTS, IF NOT EXISTS or statements that
 * may be repeated, so they can be run again. They end with FLUSH PRIVILEGES, which makes the
 * server reread the grant tables after rows were deleted directly.
 */
#include "core/mariadb/sql_statements.h"

#include <array>

namespace zephrakon::core {
namespace {

// The hosts at which the service makes logins, and those at which it removes them.
constexpr std::array<std::string_view, 2> LoginHosts{"localhost", "127.0.0.1"};
constexpr std::array<std::string_view, 3> AllHosts{"localhost", "127.0.0.1", "::1"};

// The host is put in unescaped, so it must come from the fixed lists above.
std::string account(std::string_view user, std::string_view host)
{
    return quote_sql_text(user) + "@'" + std::string(host) + "'";
}

}  // namespace

// A lone backtick would end the name early; a doubled one is read as one character of it.
std::string quote_sql_name(std::string_view text)
{
    std::string quoted = "`";
    for (const char c : text) {
        if (c == '`')
            quoted += '`';
        quoted += c;
    }
    return quoted + "`";
}

// The text it's becomes 'it''s'. The backslash is doubled as well because in MariaDB's default SQL
// mode it starts an escape.
std::string quote_sql_text(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\\' || c == '\'')
            quoted += c;
        quoted += c;
    }
    return quoted + "'";
}

// GRANT reads "_" and "%" in a database name as wildcards: unescaped, shop_1 would also cover
// shopA1. The backslashes go in before the quoting, which leaves them single.
std::string grant_database_pattern(std::string_view name)
{
    std::string pattern;
    for (const char c : name) {
        if (c == '_' || c == '%')
            pattern += '\\';
        pattern += c;
    }
    return quote_sql_name(pattern);
}

std::string trim_blanks(std::string_view text)
{
    constexpr std::string_view Blanks = " \t\r";
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(Blanks);
    return std::string(text.substr(first, last - first + 1));
}

std::string create_database_sql(std::string_view database, std::string_view user, std::string_view password)
{
    const std::string name = quote_sql_name(database);
    std::string sql = "CREATE DATABASE IF NOT EXISTS " + name + " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n";
    for (const std::string_view host : LoginHosts) {
        const std::string who = account(user, host);
        // CREATE leaves the password of an existing login as it was, so the ALTER after it is what
        // sets the new one.
        sql += "CREATE USER IF NOT EXISTS " + who + " IDENTIFIED BY " + quote_sql_text(password) + ";\n";
        sql += "ALTER USER " + who + " IDENTIFIED BY " + quote_sql_text(password) + ";\n";
        // Removes the right stored under the unescaped name, where shop_1 would act as a pattern;
        // the GRANT below stores it as shop\_1. The flush between them lets the server see the
        // deletion first.
        sql += "DELETE FROM mysql.db WHERE User = " + quote_sql_text(user) + " AND Host = '" + std::string(host) +
            "' AND Db = " + quote_sql_text(database) + ";\n";
        sql += "FLUSH PRIVILEGES;\n";
        sql += "GRANT ALL PRIVILEGES ON " + grant_database_pattern(database) + ".* TO " + who + ";\n";
    }
    return sql + "FLUSH PRIVILEGES;\n";
}

// Dropping a user takes away all its rights, so the login should serve this database alone.
std::string drop_database_sql(std::string_view database, std::string_view user)
{
    std::string sql = "DROP DATABASE IF EXISTS " + quote_sql_name(database) + ";\n";
    for (const std::string_view host : AllHosts)
        sql += "DROP USER IF EXISTS " + account(user, host) + ";\n";
    return sql + "FLUSH PRIVILEGES;\n";
}

std::string root_password_sql(std::string_view password)
{
    std::string sql;
    // IF EXISTS matters because root need not exist at all three hosts.
    for (const std::string_view host : AllHosts)
        sql +=
            "ALTER USER IF EXISTS 'root'@'" + std::string(host) + "' IDENTIFIED BY " + quote_sql_text(password) + ";\n";
    // The three local hosts are spared, as those are the accounts just given the password; a root
    // at '%' goes.
    sql += "DELETE FROM mysql.global_priv WHERE (User = 'root' AND Host NOT IN ('localhost', '127.0.0.1', '::1')) OR "
           "User = '';\n";
    // Rights given to every account (MariaDB's PUBLIC) would reach databases a login doesn't own.
    sql += "DELETE FROM mysql.db WHERE User = '' OR User = 'PUBLIC';\n";
    return sql + "FLUSH PRIVILEGES;\n";
}

std::string shared_login_sql(std::string_view password)
{
    std::string sql = "CREATE DATABASE IF NOT EXISTS `www` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n";
    for (const std::string_view host : LoginHosts) {
        const std::string who = "'www'@'" + std::string(host) + "'";
        sql += "CREATE USER IF NOT EXISTS " + who + " IDENTIFIED BY " + quote_sql_text(password) + ";\n";
        sql += "ALTER USER " + who + " IDENTIFIED BY " + quote_sql_text(password) + ";\n";
        sql += "GRANT ALL PRIVILEGES ON `www`.* TO " + who + ";\n";
        // Written by hand because grant_database_pattern would escape the "%" too. The pattern
        // covers www_shop but not wwwshop, which is why www itself has its own GRANT.
        sql += "GRANT ALL PRIVILEGES ON `www\\_%`.* TO " + who + ";\n";
    }
    return sql + "FLUSH PRIVILEGES;\n";
}

}  // namespace zephrakon::core
