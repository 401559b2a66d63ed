#pragma once

#include <string_view>

// Params and members of the project requests (projects.list, projects.set, ...) and of a
// project's status entry.
namespace zephrakon::core::protocol {

inline constexpr std::string_view kProjectNameKey = "name";
inline constexpr std::string_view kProjectOnKey = "on";

}  // namespace zephrakon::core::protocol
