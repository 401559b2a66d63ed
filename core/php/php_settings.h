#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings/app_config.h"

// The php.ini settings the system starts from and the per-series settings kept in the "php" member
// of config.json. Pure functions; the default lists are built once, safe from any thread.
namespace zephrakon::core {

// The 15 php.ini values set for every PHP run, in the order they are written.
[[nodiscard]] const std::vector<std::pair<std::string, std::string>>& default_php_ini();

// The 11 extensions turned on by default, in the order they are loaded. opcache is never listed:
// it is always on when the build has it.
[[nodiscard]] const std::vector<std::string>& default_php_extensions();

// One PHP series' stored settings: only the differences from the defaults.
struct PhpSeriesSettings {
    std::map<std::string, bool> extensions;  // true turns one on, false turns a default off
    std::map<std::string, std::string> ini;  // php.ini name to value text
};

// The series of a version (8.5 of 8.5.27); empty with fewer than two numbers or no version.
[[nodiscard]] std::optional<std::string> php_series(std::string_view version);

// The "php" member of config.json, by series. Whatever fails a rule is left out;
// each such case appends one "config.json: php ..." line to `warnings` when it is given.
[[nodiscard]] std::map<std::string, PhpSeriesSettings> read_php_settings(const AppConfig& config,
                                                                         std::vector<std::string>* warnings);

// Puts one series' settings into config.json in memory (members of the same series under
// another key go; empty maps and series are removed); the caller saves the file.
void store_php_settings(AppConfig& config, const std::string& series, const PhpSeriesSettings& settings);

}  // namespace zephrakon::core
