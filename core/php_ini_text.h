#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/php_ini_settings.h"

// The php.ini text of composed settings for one installed PHP build, used by every way PHP runs
// (pools, the command-line php, the probe), and what a build holds: its programs and extensions.
namespace zephrakon::core {

struct PhpIniText {
    std::string text;                             // the whole php.ini, LF line ends
    std::vector<std::string> missing_extensions;  // added ones the build has no file for, in order
};

// Composes the php.ini; reads only which extension files exist. Some builds (Debian's) make
// shared modules of extensions that others compile in (mysqlnd, pdo, xml, ...): those that exist
// are loaded first, in dependency order; they don't change the settings or their key.
[[nodiscard]] PhpIniText write_pool_php_ini(const std::filesystem::path& php_folder, const PhpIniSettings& settings,
                                            const std::filesystem::path& error_log);

// A path as a php.ini value: UTF-8, backslashes as '/', in double quotes.
[[nodiscard]] std::string ini_path_text(const std::filesystem::path& path);

// True when ext/<name>.so of the build is a regular file.
[[nodiscard]] bool has_extension_dll(const std::filesystem::path& php_folder, std::string_view name);

// The extension names in the build's ext folder (at most 1000 entries read), ascending.
[[nodiscard]] std::vector<std::string> list_php_extensions(const std::filesystem::path& php_folder);

// The build's php-cgi and php programs, only when they are regular files.
[[nodiscard]] std::optional<std::filesystem::path> find_php_cgi(const std::filesystem::path& php_folder);
[[nodiscard]] std::optional<std::filesystem::path> find_php_exe(const std::filesystem::path& php_folder);

}  // namespace zephrakon::core
