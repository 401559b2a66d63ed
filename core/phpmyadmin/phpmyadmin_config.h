#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// phpMyAdmin's settings as this system writes them: its folders in the data folder, the real
// config.inc.php with one server block per MariaDB series, and the stub that phpMyAdmin's own
// folder gets. Pure but for make_phpmyadmin_folders; safe on any thread.
namespace zephrakon::core {

struct PhpMyAdminPaths {
    std::filesystem::path folder;         // <data>/phpmyadmin
    std::filesystem::path config_file;    // folder/config.inc.php, the real settings
    std::filesystem::path signon_script;  // folder/zephrakon-signon.php
    std::filesystem::path tokens;         // folder/tokens, one file per sign-on
    std::filesystem::path sessions;       // folder/sessions, the PHP session files of the sign-on
    std::filesystem::path tmp;            // folder/tmp, phpMyAdmin's temporary folder
};

// One MariaDB server offered to phpMyAdmin.
struct PhpMyAdminServer {
    std::string series;      // such as "11.4"
    std::uint16_t port = 0;  // the series' public port
    bool operator==(const PhpMyAdminServer&) const = default;
};

struct PhpMyAdminConfig {
    std::string blowfish_secret;  // 64 hex characters
    PhpMyAdminPaths paths;
    std::vector<PhpMyAdminServer> servers;
    std::string language;
};

inline constexpr std::string_view SignonScriptName = "zephrakon-signon.php";
// The secret store's name for phpMyAdmin's cookie secret.
inline constexpr std::string_view BlowfishSecretName = "phpmyadmin/blowfish";

[[nodiscard]] PhpMyAdminPaths phpmyadmin_paths(const std::filesystem::path& data_folder);

// Makes the folder, tokens, sessions and tmp, each owner-only (they hold logins and sessions);
// refused with "can't make phpMyAdmin's folders in <folder>: <reason>" (the errno as cause).
[[nodiscard]] base::Result<void> make_phpmyadmin_folders(const PhpMyAdminPaths& paths);

// The text of the config.inc.php that phpMyAdmin's own folder gets: it only requires the real
// one. None when the path has no PHP literal.
[[nodiscard]] std::optional<std::string> write_phpmyadmin_stub_config(const std::filesystem::path& config_file);

// "en", "ar" or "ckb" of a language tag (ckb-IQ, KU and ku_IQ give "ckb"; anything else "en").
[[nodiscard]] std::string phpmyadmin_language(std::string_view text);

// "ZephrakonSignon_" and the series with every non-digit as "_": both the PHP session's name and
// its cookie's.
[[nodiscard]] std::string signon_session_name(std::string_view series);

// The text in single quotes with "'" and "\" escaped; none for a control character.
[[nodiscard]] std::optional<std::string> php_single_quoted(std::string_view text);
// A path as a PHP literal (php_single_quoted of its text); none when it is empty or holds a control
// character.
[[nodiscard]] std::optional<std::string> php_path_literal(const std::filesystem::path& path);

// 1 to 16 digits and dots, with no dot at either end: a series phpMyAdmin's files may name.
[[nodiscard]] bool is_phpmyadmin_series(std::string_view series);

// Series of 1 to 16 digits and dots (not at either end) with a port, in version order, the first
// of each series kept.
[[nodiscard]] std::vector<PhpMyAdminServer> clean_phpmyadmin_servers(std::vector<PhpMyAdminServer> servers);

// The whole config.inc.php; refused with "phpMyAdmin's secret isn't 32 bytes" or "phpMyAdmin's
// folder path can't be written into its config".
[[nodiscard]] base::Result<std::string> phpmyadmin_config_text(const PhpMyAdminConfig& config);

}  // namespace zephrakon::core
