#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "core/phpmyadmin/phpmyadmin_config.h"

// phpMyAdmin's one-click sign-on: a short-lived token file that the sign-on script claims once and
// turns into a signon session, the address that carries the token, and the script's text.
namespace zephrakon::core {

// What one sign-on hands to phpMyAdmin.
struct PhpMyAdminLogin {
    std::uint64_t server = 0;  // 1-based server block of config.inc.php
    std::string series;
    std::string user;
    std::string password;
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    std::optional<std::string> only_db;  // the one database phpMyAdmin shows
};

// How long a token stays valid, and how long the clean-up leaves it alone.
inline constexpr std::chrono::seconds TokenLifetime{60};

// Writes <tokens>/<token>.json (0600) valid until now + 60 s and gives the token (64 hex
// characters). Fails with "the login for phpMyAdmin is incomplete", "can't make <tokens>: <reason>",
// or the random generator's and the writer's refusals.
[[nodiscard]] base::Result<std::string> make_login_token(const std::filesystem::path& tokens,
                                                         const PhpMyAdminLogin& login,
                                                         std::chrono::system_clock::time_point now);

// Deletes the entries of the tokens folder written more than a token's lifetime ago, so that a
// fresh address survives the next login and the web front's reloads. Errors are ignored.
void remove_expired_tokens(const std::filesystem::path& tokens);

// <address without trailing "/">/zephrakon-signon.php?token=<token>&lang=<en, ar or ckb>.
[[nodiscard]] std::string signon_url(std::string_view address, std::string_view token, std::string_view language);

// The whole text of the sign-on script; none when the tokens or sessions folder has no PHP literal.
[[nodiscard]] std::optional<std::string> write_signon_script(const PhpMyAdminPaths& paths);

}  // namespace zephrakon::core
