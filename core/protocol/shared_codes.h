#pragma once

#include <string_view>

// The refusal code of a www folder (or a PHP settings folder) that can't be made.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view FolderUnwritable = "folder_unwritable";

}  // namespace zephrakon::core::protocol::codes
