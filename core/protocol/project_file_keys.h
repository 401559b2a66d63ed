#pragma once

#include <string_view>

// The members of a project's zephrakon.json and the words of their values.
namespace zephrakon::core::protocol {

inline constexpr std::string_view ProjectFileName = "zephrakon.json";

inline constexpr std::string_view PhpKey = "php";
inline constexpr std::string_view NodeKey = "node";
inline constexpr std::string_view PythonKey = "python";
inline constexpr std::string_view DatabaseKey = "database";
inline constexpr std::string_view WebKey = "web";
inline constexpr std::string_view RootKey = "root";
inline constexpr std::string_view ExtensionsKey = "extensions";
inline constexpr std::string_view PhpIniKey = "php_ini";
inline constexpr std::string_view CommandKey = "command";

// "mariadb" names the database member in edits whose value is a bare MariaDB version.
inline constexpr std::string_view MariadbKeyText = "mariadb";

inline constexpr std::string_view NewestWord = "newest";
inline constexpr std::string_view NoneWord = "none";
inline constexpr std::string_view NginxWord = "nginx";
inline constexpr std::string_view ApacheWord = "apache";
inline constexpr std::string_view MariadbEngine = "mariadb";

}  // namespace zephrakon::core::protocol
