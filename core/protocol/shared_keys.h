#pragma once

#include <string_view>

// The shared sites: the `shared` member of config.json, the answer of shared.get and shared.set,
// and the refusal code of a www folder that can't be made.
namespace zephrakon::core::protocol::shared_keys {

inline constexpr std::string_view kShared = "shared";  // the member of config.json

inline constexpr std::string_view kOn = "on";
inline constexpr std::string_view kDir = "dir";
inline constexpr std::string_view kPhp = "php";
inline constexpr std::string_view kWeb = "web";
inline constexpr std::string_view kDatabase = "database";
inline constexpr std::string_view kDefaultDir = "default_dir";
inline constexpr std::string_view kFolders = "folders";
inline constexpr std::string_view kStatus = "status";

// Members of one entry of `folders`.
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kKind = "kind";
inline constexpr std::string_view kHost = "host";
inline constexpr std::string_view kClash = "clash";

inline constexpr std::string_view kFolderUnwritableCode = "folder_unwritable";

}  // namespace zephrakon::core::protocol::shared_keys
