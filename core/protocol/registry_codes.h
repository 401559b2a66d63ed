#pragma once

#include <string_view>

#include "core/protocol/host_codes.h"

// Refusal codes of the project registry (projects, rename, defaults, the projects folder).
namespace zephrakon::core::protocol {

inline constexpr std::string_view kConfigUnreadableCode = "config_unreadable";
inline constexpr std::string_view kConfigUnwritableCode = "config_unwritable";
inline constexpr std::string_view kConfigRefusedCode = "config_refused";
inline constexpr std::string_view kUnknownProjectCode = "unknown_project";
inline constexpr std::string_view kBadFolderCode = "bad_folder";
inline constexpr std::string_view kFolderExistsCode = "folder_exists";
inline constexpr std::string_view kFolderInUseCode = "folder_in_use";

}  // namespace zephrakon::core::protocol
