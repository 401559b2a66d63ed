#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "base/result/result.h"

// Emptying and removing files and folder trees without ever following a link: each entry is
// opened or unlinked from its folder's held descriptor with O_NOFOLLOW, so a link is acted on as
// the link itself and its target is never touched. The clean-up of the data folder rests on these.
namespace zephrakon::platform {

// What an entry is when it is read without following a link.
enum class EntryKind {
    missing,  // nothing is there
    file,     // a regular file
    folder,   // a real folder
    link,     // a symbolic link, whatever it points at
    other,    // a device, socket or pipe
};

struct EntryFacts {
    EntryKind kind = EntryKind::missing;
    std::int64_t size = 0;                      // of a regular file, else 0
    std::uint64_t links = 0;                    // the number of names the entry has
    std::filesystem::file_time_type written{};  // its last modification time
};

// The entry at `path` read with lstat. A missing entry is kind `missing`; other failures are
// refused ("lstat: <reason>", the errno as the cause).
[[nodiscard]] base::Result<EntryFacts> entry_facts_no_follow(const std::filesystem::path& path);

// How emptying or deleting one file ended; a failure is a refusal instead ("<call>: <reason>", the
// errno as the cause: EISDIR for a folder).
enum class FileCleanOutcome {
    done,              // emptied or deleted
    link,              // the entry is a symbolic link: left alone
    hard_link,         // a file to empty has more than one name: left alone
    written_recently,  // a file to empty was written after the cut-off: left alone
    missing,           // nothing is there (any more)
};

// Truncates the regular file at `path` to 0 bytes when it has one name and, with a cut-off, was not
// written after it. The file is opened from its folder's descriptor with O_NOFOLLOW.
[[nodiscard]] base::Result<FileCleanOutcome> empty_file_no_follow(
    const std::filesystem::path& path, std::optional<std::filesystem::file_time_type> cut_off);

// Unlinks the non-folder entry at `path` from its folder's descriptor; a link is refused as `link`.
[[nodiscard]] base::Result<FileCleanOutcome> delete_file_no_follow(const std::filesystem::path& path);

// How one plain file inside a tree went, as a replacing file remover answers it.
enum class TreeFileStep {
    removed,      // it is gone; its bytes count as freed
    passed_over,  // neither removed nor a failure (it vanished, or the remover leaves it)
    failed,       // it stays
};

struct TreeRemoval {
    std::int64_t freed = 0;   // the bytes of the plain files removed
    bool all_removed = true;  // false when an entry that failed to go still exists, or a folder couldn't be listed
};

// Removes the entry at `path`: a link or a file by unlinking it, a folder with everything below it,
// contents before the folder. Folders are entered only through descriptors opened with O_NOFOLLOW
// from their parent's, so a link inside the tree loses only itself. Plain files go through
// `remove_file` when given (called with the file's path), else are unlinked from the held folder.
[[nodiscard]] TreeRemoval remove_tree_no_follow(
    const std::filesystem::path& path, const std::function<TreeFileStep(const std::filesystem::path&)>& remove_file);

}  // namespace zephrakon::platform
