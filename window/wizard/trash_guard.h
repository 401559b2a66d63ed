#pragma once

#include <filesystem>
#include <vector>

// The folders a project's folder must keep clear of before it may go to the Trash: the user's own
// folders, the data folder, the system's folders, the other projects and the Trash itself. Paths
// compare byte for byte in their lexically normal form: /x/Shop and /x/shop are two folders.
// Reads the disk only to resolve links.
namespace zephrakon::window {

struct TrashGuard {
    // The moved folder must not be any of these nor contain one (resolved through links): the
    // home and XDG user folders, the projects folder, the www folder.
    std::vector<std::filesystem::path> must_not_contain;
    // Must not overlap (neither inside the other), resolved through links: the data folder.
    std::vector<std::filesystem::path> data_folders;
    // Must not overlap, taken as written: system_folder_list().
    std::vector<std::filesystem::path> system_folders;
    // Must not overlap, resolved through links: every other registered project's folder.
    std::vector<std::filesystem::path> project_folders;
    // The Trash folders themselves: nothing inside them or holding them moves.
    std::vector<std::filesystem::path> trash_folders;
};

// The system's own folders, which no project folder may be, hold or lie in: /usr, /etc, /boot
// and the other folders of the system, and the user's settings, data and cache folders.
[[nodiscard]] std::vector<std::filesystem::path> system_folder_list();

// The guard of every removal before the projects are added: the home and XDG user folders with
// the tops of the tree (/, /home, /root, /var, /opt, /srv) as must_not_contain, the system
// folders, and the home Trash. Read from the environment each time; nothing is checked on disk.
[[nodiscard]] TrashGuard known_user_guard();

// The guard with the final path (links resolved) of each entry added beside it, for every list
// but the system folders, so a folder reached through a link is known under both names.
[[nodiscard]] TrashGuard with_final_paths(const TrashGuard& guard);

// True when `folder` must not go to the Trash: it isn't an existing real folder (a link is
// refused), its final path can't be found, or place_refused says so of either of its names.
[[nodiscard]] bool trash_refused(const std::filesystem::path& folder, const TrashGuard& resolved);

// The rules on the folder's final path and on the path as given: a relative path, the root, a
// mount's top, a folder holding (or being) a must_not_contain entry, one overlapping a system,
// data or other project folder, or one inside (or holding) a Trash.
[[nodiscard]] bool place_refused(const std::filesystem::path& final_folder, const std::filesystem::path& given,
                                 const TrashGuard& resolved);

}  // namespace zephrakon::window
