#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"

// The two ways the system changes a project's zephrakon.json: one runtime setting, or the project's
// PHP extensions and php.ini values. Everything else in the file (other members, unknown members,
// their order) stays as the user wrote it, and an edit whose result would fail the file's check is
// refused. The apply_* functions are pure text changes; the set_* functions read and write the file.
namespace zephrakon::core {

// The member that a runtime edit changes.
enum class RuntimeKey { php, node, python, database, web };

// "php", "node", "python", "web"; "database" and "mariadb" both name the database. Exact case.
[[nodiscard]] std::optional<RuntimeKey> parse_runtime_key(std::string_view key_text);

// Sets the member to the value's JSON form, or removes it when there is no value. The key text
// matters for the database only: "mariadb" takes a bare MariaDB version (11.4 -> "mariadb-11.4"),
// any other text the member's whole value. The new text, or the refusal.
[[nodiscard]] base::Result<std::string> apply_project_setting(const std::string& text, RuntimeKey key,
                                                              std::string_view key_text,
                                                              const std::optional<std::string>& value);

// apply_project_setting on `<project folder>/zephrakon.json` through edit_project_file.
[[nodiscard]] base::Result<void> set_project_setting(const std::filesystem::path& project_folder, RuntimeKey key,
                                                     std::string_view key_text,
                                                     const std::optional<std::string>& value);

// Extension name -> "on", "off", or no value (the project says nothing; the series' setting holds).
using ExtensionChanges = std::map<std::string, std::optional<std::string>>;
// php.ini setting name -> the project's own value, or no value to remove it.
using PhpIniChanges = std::map<std::string, std::optional<std::string>>;

// Changes the members extensions and php_ini; the changes are checked, in name order, before the
// text is read. The new text, or the refusal.
[[nodiscard]] base::Result<std::string> apply_project_php(const std::string& text, const ExtensionChanges& extensions,
                                                          const PhpIniChanges& php_ini);

// apply_project_php on `<project folder>/zephrakon.json` through edit_project_file.
[[nodiscard]] base::Result<void> set_project_php(const std::filesystem::path& project_folder,
                                                 const ExtensionChanges& extensions, const PhpIniChanges& php_ini);

}  // namespace zephrakon::core
