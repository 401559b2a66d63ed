#pragma once

#include <string_view>

// The refusal code of the updates.* requests when there is no update service.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view UpdatesUnavailable = "updates_unavailable";

}  // namespace zephrakon::core::protocol::codes
