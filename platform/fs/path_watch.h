#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "platform/fs/file_descriptor.h"

// Notices, without looking at them again, the changes a stat of some folders, of named files in
// them and of every folder on the way to them would show (inotify). A poll that stats hundreds of
// paths every two seconds asks this instead, and stats only what couldn't be watched. Not seen: a
// mount over a watched folder. Not locked: its owner serialises its use.
namespace zephrakon::platform {

class PathWatch {
public:
    // A watch of nothing yet; refused when the system gives no more (the user's limit of inotify
    // instances): "inotify_init1: <reason>".
    [[nodiscard]] static base::Result<PathWatch> create();

    // Watches the folder at `folder` (a full, lexically normal path) and every folder above it.
    // From then on `changed` notices: an entry added to, removed from or renamed in `folder`; a
    // change of its own metadata (permissions, owner, times set by hand); a write to each file of
    // `files` in it or a change of that file's metadata; a rename, removal or replacement of
    // `folder` or of any folder above it, and a change of their metadata. Refused ("<folder>:
    // inotify_add_watch: <reason>") when a watch can't be added: a folder on the way is missing,
    // is a link, can't be read, or the user's limit of watches is reached; refused too when one of
    // `files` is a link (what it leads to can change unseen). What was watched before stays.
    [[nodiscard]] base::Result<void> watch(const std::filesystem::path& folder,
                                           const std::vector<std::string>& files = {});

    // Whether anything watched has changed since it was watched; also true once the system has
    // dropped events, and from then on. Reads what has queued up, never waits.
    [[nodiscard]] bool changed();

private:
    explicit PathWatch(FileDescriptor queue)
        : queue_(std::move(queue))
    {
    }

    // What counts among the events of one watched folder, beside those about the folder itself.
    struct Filter {
        bool any_entry = false;         // every entry added, removed or renamed (a watched folder)
        std::set<std::string> entries;  // only these (the next folder on the way to a watched one)
        std::set<std::string> files;    // writes and metadata changes of these files
        std::uint32_t mask = 0;         // the events asked for so far
    };

    // Adds `mask` to the watch of one folder; its watch descriptor.
    [[nodiscard]] base::Result<int> watch_one(const std::filesystem::path& folder, std::uint32_t mask);
    // Whether one event says something watched changed.
    [[nodiscard]] bool counts(int descriptor, std::uint32_t mask, const std::string& name) const;

    FileDescriptor queue_;                          // the inotify instance; non-blocking
    std::map<int, Filter> filters_;                 // by watch descriptor
    std::map<std::filesystem::path, int> watched_;  // each folder watched, to its watch descriptor
    bool changed_ = false;                          // a change was seen: it stays seen
};

}  // namespace zephrakon::platform
