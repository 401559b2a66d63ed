#pragma once

#include <string_view>

#include "core/protocol/host_codes.h"

// Refusal codes of the project registry (projects, rename, defaults, the projects folder).
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view ConfigUnreadable = "config_unreadable";
inline constexpr std::string_view ConfigUnwritable = "config_unwritable";
inline constexpr std::string_view ConfigRefused = "config_refused";
inline constexpr std::string_view UnknownProject = "unknown_project";
inline constexpr std::string_view BadFolder = "bad_folder";
inline constexpr std::string_view FolderExists = "folder_exists";
inline constexpr std::string_view FolderInUse = "folder_in_use";

}  // namespace zephrakon::core::protocol::codes
