#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/mariadb/database_login.h"

// A database login in the forms apps read: .env lines with Laravel's or ZephCMS's key names, a
// DATABASE_URL, and the rewrite of an existing .env text that changes only those keys. Pure but for
// read_env_database, which reads the project's .env files.
namespace zephrakon::core {

using EnvPairs = std::vector<std::pair<std::string, std::string>>;

// Every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~" as %XX (upper-case hex).
[[nodiscard]] std::string percent_encode(std::string_view text);

// mysql://user:password@127.0.0.1:port/database (mysql+pymysql:// unless plain), each part encoded.
[[nodiscard]] std::string database_url(const DatabaseLogin& login, bool plain);

// The key a .env line sets ("export " dropped), or empty for a blank, a comment or a line without "=".
[[nodiscard]] std::string env_line_key(std::string_view line);

// True when the folder's .env (else its .env.example) uses Laravel's key names.
[[nodiscard]] bool read_env_database(const std::filesystem::path& project_folder);

// The six pairs of the login in the chosen key style.
[[nodiscard]] EnvPairs env_database_values(bool laravel, const DatabaseLogin& login);

// The text with each pair's key set: its first line replaced in place, later lines of the key
// dropped, missing keys added at the end; every other line kept, the text's own line ending used.
[[nodiscard]] std::string set_env_values(std::string_view text, const EnvPairs& pairs);

}  // namespace zephrakon::core
