#pragma once

#include <string_view>

// The refusal code of the updates.* requests when there is no update service.
namespace zephrakon::core::protocol {

constexpr std::string_view UpdateCodeUnavailable = "updates_unavailable";

}  // namespace zephrakon::core::protocol
