#pragma once

#include <string_view>

// The refusal code of the php.* requests and projects.php for a series that isn't installed.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view NotInstalled = "not_installed";

}  // namespace zephrakon::core::protocol::codes
