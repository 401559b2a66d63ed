#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"

// The desktop's Trash (the FreeDesktop one): a folder goes into the Trash on its own file system
// by a rename, with a .trashinfo that names where it was, so a file manager can put it back.
// Nothing here ever deletes or copies: a folder that can't be renamed into a Trash stays put.
namespace zephrakon::platform {

// One Trash: `root` holds its files/ and info/ folders.
struct TrashBin {
    std::filesystem::path root;
    // The folder a .trashinfo's Path is relative to: empty for the home Trash (absolute paths),
    // the volume's top folder for a .Trash-$uid.
    std::filesystem::path relative_to;
};

enum class TrashOutcome : std::uint8_t {
    moved = 0,              // the folder is in the Trash, its .trashinfo beside
    missing = 1,            // nothing (or a link) is at the path
    other_file_system = 2,  // no Trash on the folder's own file system; the folder stays
    failed = 3,             // the folder stays; `error` says why
};

struct TrashMove {
    TrashOutcome outcome = TrashOutcome::failed;
    std::filesystem::path trashed;    // where the folder is now, when moved
    std::filesystem::path info_file;  // its .trashinfo, when moved
    base::Refusal error;              // the failed call and its reason, for failed (a rename's EXDEV as its cause)
};

// $XDG_DATA_HOME when it is absolute, else $HOME/.local/share; none without an absolute HOME.
[[nodiscard]] std::optional<std::filesystem::path> data_home_folder();

// The Trash `folder` would go to: `data_home`/Trash when that (or the nearest folder of it that
// exists) is on the folder's file system, else the top of the folder's volume's .Trash-$uid,
// made 0700 when missing. None when neither is on the folder's file system, when the volume's
// one can't be made, or when it is a link or another user's; the refusal then names the call
// ("stat: Invalid cross-device link"), its errno as the cause.
[[nodiscard]] base::Result<TrashBin> trash_bin_for(const std::filesystem::path& folder,
                                                   const std::filesystem::path& data_home);

// Moves `folder` (a real folder, not a link) into `bin`: writes info/<name>.trashinfo first
// (created exclusively; <name>.2, .3 ... when taken), then renames the folder to files/<name>
// without replacing anything. A rename that fails (EXDEV across mounts included) removes the
// .trashinfo again and leaves the folder where it was.
[[nodiscard]] TrashMove move_to_trash(const std::filesystem::path& folder, const TrashBin& bin);

// The same into the Trash that trash_bin_for picks with data_home_folder().
[[nodiscard]] TrashMove move_to_trash(const std::filesystem::path& folder);

}  // namespace zephrakon::platform
