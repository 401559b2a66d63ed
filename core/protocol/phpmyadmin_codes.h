#pragma once

#include <string_view>

// The refusal codes of phpmyadmin.login beside bad_params, not_installed and the logins' own.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view NotServed = "not_served";                // phpMyAdmin's site isn't served now
inline constexpr std::string_view DatabaseOff = "database_off";            // the login's server isn't offered
inline constexpr std::string_view PhpmyadminFailed = "phpmyadmin_failed";  // config or token not written

}  // namespace zephrakon::core::protocol::codes
