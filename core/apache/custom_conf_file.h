#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result/result.h"

// custom.conf: the user's own lines for the shared Apache, in the data folder's apache folder.
// Made with a starter text of comments on request, read with a size limit. Safe on any thread.
namespace zephrakon::core {

inline constexpr std::size_t CustomConfLimit = 262144;

// <data>/apache/custom.conf
[[nodiscard]] std::filesystem::path custom_conf_path(const std::filesystem::path& data_folder);

// The comments a new custom.conf starts with.
[[nodiscard]] std::string_view custom_conf_starter();

// The file's content; empty when it is no regular file, is larger than the limit, can't be read
// or holds only the starter text.
[[nodiscard]] std::string read_custom_conf(const std::filesystem::path& data_folder);

// Makes custom.conf with the starter text when nothing is at its path (a link counts as
// something); refused with "can't make <folder>: <reason>" or the writer's refusal.
[[nodiscard]] base::Result<void> ensure_custom_conf(const std::filesystem::path& data_folder);

}  // namespace zephrakon::core
