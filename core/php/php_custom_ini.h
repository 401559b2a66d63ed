#pragma once

#include <filesystem>
#include <string>

#include "base/result/result.h"

// The user's own php.ini lines per series: custom.ini in php/<series> of the data folder, created
// with a comment header and otherwise written only by the user.
namespace zephrakon::core {

[[nodiscard]] std::filesystem::path custom_ini_path(const std::filesystem::path& data_folder,
                                                    const std::string& series);

// The six header lines the file is made with (the last one empty).
[[nodiscard]] std::string custom_ini_header(const std::string& series);

// Makes the file with its header unless something exists at its path. Refused with "can't make
// <folder>: <reason>" or the atomic writer's refusal.
[[nodiscard]] base::Result<void> ensure_php_custom_ini(const std::filesystem::path& data_folder,
                                                       const std::string& series);

// The user's part of the file, verbatim: empty when it isn't a regular file, is over 256 KiB, can't
// be read or holds exactly the header.
[[nodiscard]] std::string read_custom_ini(const std::filesystem::path& data_folder, const std::string& series);

}  // namespace zephrakon::core
