#pragma once

#include <string_view>

#include "core/protocol/database_codes.h"
#include "core/protocol/registry_codes.h"

// Refusal codes of the backup requests beside those they share with the registry and the
// database side.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view NotABackup = "not_a_backup";  // the file has no usable manifest
inline constexpr std::string_view BadName = "bad_name";         // a new project's name can't be used
inline constexpr std::string_view NameTaken = "name_taken";     // a project of that name is registered

}  // namespace zephrakon::core::protocol::codes
