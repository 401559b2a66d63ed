#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/mariadb/database_login.h"

// The four database settings of a WordPress wp-config.php, rewritten to a project's login with
// every other byte kept.
namespace zephrakon::core {

struct DefineCall {
    std::string name;         // the setting's name
    std::size_t value_start;  // just inside the value's opening quote
    std::size_t value_end;    // at the value's closing quote
    std::size_t after;        // just after the ")"
};

// Reads `( 'NAME' , 'value' )` from `at` (just after the word define), blanks allowed between the
// parts; none when the call has another form (a double-quoted value, an expression).
[[nodiscard]] std::optional<DefineCall> parse_define_call(std::string_view text, std::size_t at);

// The text with DB_NAME, DB_USER, DB_PASSWORD and DB_HOST set to the login (the host as
// 127.0.0.1:<port>); the first definition of each counts, defines inside strings and comments
// don't. None unless all four are defined with single-quoted values.
[[nodiscard]] std::optional<std::string> update_wp_config(std::string_view text, const DatabaseLogin& login);

}  // namespace zephrakon::core
