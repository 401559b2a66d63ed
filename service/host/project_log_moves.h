#pragma once

#include <filesystem>
#include <string>

// Carries a renamed project's logs over to its new name.
namespace zephrakon::service {

// Moves the site request log and the app log of `old_name` under the web folder of `data_folder`
// to those of `new_name`. A log that can't be moved stays where it was; nothing is reported.
void move_project_logs(const std::filesystem::path& data_folder, const std::string& old_name,
                       const std::string& new_name);

// Moves `from` to `to`, replacing `to` when it is empty or its size can't be read; a `to` that
// holds something is kept, and `from` goes to `to` with ".old" added, replacing an older one.
// Does nothing when `from` doesn't exist; a failed move is not reported.
void move_log_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace zephrakon::service
