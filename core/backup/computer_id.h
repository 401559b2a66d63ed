#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"

// The id that tells this computer's backups from others': 32 lowercase hex digits in
// <data>/state/computer-id, made the first time a backup needs it and kept.
namespace zephrakon::core {

[[nodiscard]] std::filesystem::path computer_id_path(const std::filesystem::path& data_folder);

// The stored id when the file holds a valid one (trailing blanks allowed); nothing is made.
[[nodiscard]] std::optional<std::string> read_computer_id(const std::filesystem::path& data_folder);

// The stored id, or a new one stored first; the write's refusal when it can't be stored.
[[nodiscard]] base::Result<std::string> computer_id(const std::filesystem::path& data_folder);

}  // namespace zephrakon::core
