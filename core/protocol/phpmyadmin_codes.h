#pragma once

#include <string_view>

#include "core/protocol/database_codes.h"

// The refusal codes of phpmyadmin.login beside bad_params, not_installed,
// database_off and the logins' own.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view NotServed = "not_served";                // phpMyAdmin's site isn't served now
inline constexpr std::string_view PhpmyadminFailed = "phpmyadmin_failed";  // config or token not written

}  // namespace zephrakon::core::protocol::codes
