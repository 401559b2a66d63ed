#pragma once

#include <string>
#include <string_view>

// Project folders as the window compares them: in their POSIX form and byte for byte, so
// /x/Shop and /x/shop are two folders and a case-insensitive volume isn't assumed.
namespace zephrakon::window {

// The path lexically normal ("." and ".." resolved, doubled slashes single), without a trailing
// slash unless it is the root; empty for an empty or relative path.
[[nodiscard]] std::string posix_folder_form(std::string_view path);

// True when the text names an existing folder.
[[nodiscard]] bool folder_exists(std::string_view path);

// True when both name the same folder in that form; two empty or relative paths are never the same.
[[nodiscard]] bool same_folder(std::string_view a, std::string_view b);

}  // namespace zephrakon::window
