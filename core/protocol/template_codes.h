#pragma once

#include <string_view>

#include "core/protocol/host_codes.h"
#include "core/protocol/registry_codes.h"

// Refusal codes of the new-project requests.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view BadName = "bad_name";
inline constexpr std::string_view NoList = "no_list";

}  // namespace zephrakon::core::protocol::codes
