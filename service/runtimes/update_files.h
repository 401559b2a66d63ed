#pragma once

#include <filesystem>
#include <string_view>

// Housekeeping of the updates folder, which holds at most one installer package. Both functions
// act only when the folder is a real folder, never through a link, and ignore every error.
namespace zephrakon::service {

// Deletes every entry (files, and folders with their content) whose name differs exactly from
// `keep`; with an empty `keep`, every entry.
void remove_other_update_files(const std::filesystem::path& updates_folder, std::string_view keep);

// Deletes every entry whose extension is exactly ".part": downloads a crash cut short.
void remove_partial_update_files(const std::filesystem::path& updates_folder);

}  // namespace zephrakon::service
