#pragma once

#include <map>
#include <string>
#include <vector>

// The composed php.ini settings of one project or series and the settings key that names them.
namespace zephrakon::core {

// What a php.ini says beyond the built-in defaults. Equal records describe the same php.ini.
struct PhpIniSettings {
    std::string series;                              // such as 8.5; empty when unknown
    std::vector<std::string> added_extensions;       // beyond the defaults, ascending, no duplicates
    std::vector<std::string> removed_extensions;     // defaults turned off, ascending
    std::map<std::string, std::string> series_ini;   // from config.json, checked
    std::string custom_ini;                          // the series' custom.ini text, verbatim
    std::map<std::string, std::string> project_ini;  // from zephrakon.json, checked

    friend bool operator==(const PhpIniSettings&, const PhpIniSettings&) = default;
};

// "+name" per added extension; when anything else differs from the defaults, then "-" and 8 hex
// digits of a SHA-256 over a length-prefixed text of the rest. The empty key means the defaults.
[[nodiscard]] std::string php_settings_key(const PhpIniSettings& settings);

// The key as it goes into a file or pool name: the key itself while it is at most 64 bytes; else
// "~" and 16 hex digits of the SHA-256 of the key, so that names stay within the file system's
// 255-byte limit whatever the number of extensions.
[[nodiscard]] std::string settings_key_name_part(const std::string& key);

}  // namespace zephrakon::core
