#pragma once

#include <filesystem>
#include <vector>

// The folders that a project rename must never move, as the desktop and the environment give them.
namespace zephrakon::service {

struct KnownFolderLists {
    // The user's own folders: $HOME and the XDG user folders. A project may lie inside one, but
    // may not be one or hold one.
    std::vector<std::filesystem::path> own;
    // Folders that programs and settings live in: ~/.config, ~/.local, ~/.cache (and the XDG
    // variables that move them), /usr, /etc, /boot. A project may neither be, hold nor lie in one.
    std::vector<std::filesystem::path> system;
    // Tops of the tree that hold everyone's folders: /, /home, /root, /var, /opt, /srv. A project
    // may lie inside one (/var/www, /srv/www), but may not be one or hold one.
    std::vector<std::filesystem::path> tops;
};

// Read from the environment and the XDG user-dirs file each time; nothing is checked on the disk.
[[nodiscard]] KnownFolderLists own_known_folders();

}  // namespace zephrakon::service
