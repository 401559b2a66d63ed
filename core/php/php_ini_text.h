#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/php/php_ini_settings.h"

// The php.ini text of composed settings for one installed PHP build, used by every way PHP runs
// (pools, the command-line php, the probe), and what a build holds: its programs and extensions.
namespace zephrakon::core {

struct PhpIniText {
    std::string text;                             // the whole php.ini, LF line ends
    std::vector<std::string> missing_extensions;  // added ones the build has no file for, in order
};

// A pool's own folders for what Debian's PHP would keep in system ones: sessions (its default
// /var/lib/php/sessions can be written but not listed, so the session clean-up fails), uploads
// and temporary files (/tmp).
struct PhpPoolFolders {
    std::filesystem::path sessions;  // session.save_path
    std::filesystem::path uploads;   // upload_tmp_dir
    std::filesystem::path temp;      // sys_temp_dir, opcache.lockfile_path
};

// Composes the php.ini; reads only which extension files exist. Some builds (Debian's) make
// shared modules of extensions that others compile in (mysqlnd, pdo, xml, ...): those that exist
// are loaded first, in dependency order; they don't change the settings or their key. A pool's
// folders come before the series' and project's values, which may still change them.
[[nodiscard]] PhpIniText write_pool_php_ini(const std::filesystem::path& php_folder, const PhpIniSettings& settings,
                                            const std::filesystem::path& error_log,
                                            const PhpPoolFolders* pool_folders = nullptr);

// The environment changes of every PHP run on a php.ini of ours (pools, the setting-name probe):
// PHPRC unset and an empty scan folder, so the build reads no other ini file (left unset, Debian's
// PHP would read the host's conf.d).
struct PhpEnvironmentChanges {
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
};
[[nodiscard]] PhpEnvironmentChanges php_ini_only_environment();

// The extensions most builds compile in and Debian's ships as shared modules (mysqlnd, pdo, xml,
// ...), in the order their dependencies need: always loaded when the build has their file, so
// never switched on or off.
[[nodiscard]] const std::vector<std::string>& always_loaded_modules();

// A path as a php.ini value: its UTF-8 text in double quotes, with '"', '\' and '$' escaped by '\'
// as PHP's ini reader takes them there (a Linux file name may hold all three).
[[nodiscard]] std::string ini_path_text(const std::filesystem::path& path);

// True when ext/<name>.so of the build is a regular file.
[[nodiscard]] bool has_extension_dll(const std::filesystem::path& php_folder, std::string_view name);

// The extension names in the build's ext folder (at most 1000 entries read), ascending.
[[nodiscard]] std::vector<std::string> list_php_extensions(const std::filesystem::path& php_folder);

// The build's php-cgi and php programs, only when they are regular files.
[[nodiscard]] std::optional<std::filesystem::path> find_php_cgi(const std::filesystem::path& php_folder);
[[nodiscard]] std::optional<std::filesystem::path> find_php_exe(const std::filesystem::path& php_folder);

}  // namespace zephrakon::core
