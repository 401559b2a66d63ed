#pragma once

#include <string_view>

// The name of a project's own file and the words its values use; its members are in keys.h.
namespace zephrakon::core::protocol {

inline constexpr std::string_view ProjectFileName = "zephrakon.json";
inline constexpr std::string_view NewestWord = "newest";
inline constexpr std::string_view NoneWord = "none";
inline constexpr std::string_view NginxWord = "nginx";
inline constexpr std::string_view ApacheWord = "apache";
inline constexpr std::string_view MariadbEngine = "mariadb";

}  // namespace zephrakon::core::protocol
