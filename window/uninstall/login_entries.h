#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What a removal takes out of the user's login: this instance's autostart entry and the shims'
// PATH blocks (the profile blocks and the environment.d file that zeph shims wrote).
namespace zephrakon::window {

// Removes both; what couldn't be removed is one line each in the result, empty when all went.
[[nodiscard]] std::vector<std::string> remove_login_entries(const std::filesystem::path& shims_folder);

}  // namespace zephrakon::window
