#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "platform/clock/local_time.h"

// What backups and the things a restore keeps are called, and where they go.
namespace zephrakon::core {

using platform::local_now;
using platform::LocalTime;

[[nodiscard]] std::string two_digits(int number);
// YYYY-MM-DD.
[[nodiscard]] std::string date_text(const LocalTime& time);
// YYYY-MM-DD HH:MM, the manifest's date.
[[nodiscard]] std::string backup_time_text(const LocalTime& time);
// YYYY-MM-DD HHMM, for file names.
[[nodiscard]] std::string file_time_text(const LocalTime& time);

// "<name> <file time>.zip".
[[nodiscard]] std::string backup_file_name(std::string_view project, const LocalTime& time);

// "Zephrakon Backups" in the user's Documents folder; none without one. Not created here.
[[nodiscard]] std::optional<std::filesystem::path> default_backups_dir();

// The first free "<name>-copy", "<name>-copy-2" ... "<name>-copy-999", the name cut so that each
// stays within 63 characters (without trailing '-', "project" when nothing is left); the first
// candidate without a test; "<name>-copy" when all are taken.
[[nodiscard]] std::string copy_name(std::string_view name, const std::function<bool(const std::string&)>& is_taken);

// Moves (or copies, never over a file) `file` into the first folder of `folders` that takes it,
// as "<base>.<ext>", "<base> 2.<ext>" ... "<base> 99.<ext>", whichever is free first, with mode
// 0600 (what is kept is a database dump). Where it now is; "it couldn't be made private
// (<system error>)" or "it couldn't be kept anywhere (<folder>: <system error>)", the file left in
// place.
[[nodiscard]] base::Result<std::filesystem::path> keep_file(const std::filesystem::path& file,
                                                            const std::vector<std::filesystem::path>& folders,
                                                            std::string_view base, std::string_view ext);

}  // namespace zephrakon::core
