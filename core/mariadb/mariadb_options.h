#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/mariadb/mariadb_paths.h"

// The user's own MariaDB lines: the series' custom.ini and the rules that keep every option line
// away from what the service controls (where MariaDB keeps its files, how it is reached, who gets
// in without a password). The text functions are pure; the file functions touch only custom.ini.
namespace zephrakon::core {

struct MariadbSettings;

// What check_custom_ini keeps of a custom.ini text.
struct CustomIniCheck {
    std::string text;                   // kept lines and one "# Zephrakon left out line N" each, LF ends
    std::vector<std::string> problems;  // "line N: <reason>", in line order
    std::vector<std::string> keys;      // normal names of the kept options, byte order, each once
};

// <data>/mariadb/<series>/custom.ini
[[nodiscard]] std::filesystem::path mariadb_custom_ini_path(const std::filesystem::path& data_folder,
                                                            std::string_view series);

// The six lines a new custom.ini starts with.
[[nodiscard]] std::string custom_ini_header(std::string_view series);

// Makes custom.ini with its header when nothing is there (a link or anything else is left alone).
// Refused with "can't make <folder>: <reason>" or the writer's refusal.
[[nodiscard]] base::Result<void> ensure_custom_ini(const std::filesystem::path& data_folder, std::string_view series);

// The user's lines: empty for a missing file, a link, a folder, more than 256 KiB or the bare header.
[[nodiscard]] std::string load_custom_ini(const std::filesystem::path& data_folder, std::string_view series);

// Trimmed, ASCII capitals made small, every '-' made '_'.
[[nodiscard]] std::string normalize_option_name(std::string_view name);

// Why the name can't be set in my.ini, or nothing when it can.
[[nodiscard]] std::optional<std::string> check_option_name(std::string_view name);

// Why the value can't be written as one my.ini value, or nothing when it can.
[[nodiscard]] std::optional<std::string> check_option_value(std::string_view value);

// The reason a (normal) option name is one the service sets itself, worded with the name as
// written; nothing for a name the user may set.
[[nodiscard]] std::optional<std::string> match_refused_option(std::string_view written, std::string_view name);

// Checks a custom.ini text line by line.
[[nodiscard]] CustomIniCheck check_custom_ini(std::string_view text);

// The checked values of the series' settings and the checked text of its custom.ini.
[[nodiscard]] MariadbLines collect_mariadb_lines(const std::filesystem::path& data_folder, std::string_view series,
                                                 const MariadbSettings* settings);

}  // namespace zephrakon::core
