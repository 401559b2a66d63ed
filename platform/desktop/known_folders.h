#pragma once

#include <filesystem>
#include <optional>
#include <vector>

// The folders that the desktop gives the user: the home folder and the XDG user folders.
namespace zephrakon::platform {

// The path an environment variable holds when it is absolute (starts with '/'); none when it is
// unset, empty or relative, as the XDG rules ignore a relative value. Nothing is checked on the disk.
[[nodiscard]] std::optional<std::filesystem::path> absolute_variable(const char* name);

// $HOME (when absolute), then the XDG user folders (Desktop, Documents, Downloads, Music,
// Pictures, Public, Templates, Videos) as user-dirs.dirs in $XDG_CONFIG_HOME (else ~/.config)
// names them, with the usual defaults below $HOME for those it doesn't name. A folder that is
// $HOME itself (the file's way of turning one off) is left out. Nothing is checked on the disk.
[[nodiscard]] std::vector<std::filesystem::path> user_folders();

// The Documents folder as `xdg-user-dir DOCUMENTS` gives it: what user-dirs.dirs names, else
// $HOME/Documents; none without an absolute HOME. Nothing is checked on the disk.
[[nodiscard]] std::optional<std::filesystem::path> documents_folder();

}  // namespace zephrakon::platform
