#include "platform/fs/path_watch.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_error.h"

namespace zephrakon::platform {
namespace {

// Entries added, removed or renamed in a folder.
constexpr std::uint32_t EntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// What every watched folder, and every folder on the way to one, is watched for.
constexpr std::uint32_t FolderEvents = EntryEvents | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// Writes to the named files of a watched folder (IN_CLOSE_WRITE too: a write through a mapping
// sends no IN_MODIFY), and its own modification time set by hand (which sends IN_MODIFY, not
// IN_ATTRIB, when the access time is left alone).
constexpr std::uint32_t FileWrites = IN_MODIFY | IN_CLOSE_WRITE;
// The folder itself went, or its watch did: whatever depended on it can't be vouched for.
constexpr std::uint32_t Gone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

bool is_link(const std::filesystem::path& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

base::Result<PathWatch> PathWatch::create()
{
    const int queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (queue < 0)
        return SystemError::from_errno("inotify_init1").failure();
    return PathWatch(FileDescriptor(queue));
}

base::Result<int> PathWatch::watch_one(const std::filesystem::path& folder, std::uint32_t mask)
{
    if (const auto found = watched_.find(folder); found != watched_.end()) {
        if ((filters_[found->second].mask & mask) == mask)
            return found->second;
    }
    // A link on the way is refused rather than followed: a change where it leads wouldn't be seen.
    const int descriptor =
        ::inotify_add_watch(queue_.get(), folder.c_str(), mask | IN_ONLYDIR | IN_DONT_FOLLOW | IN_MASK_ADD);
    if (descriptor < 0)
        return SystemError::from_errno("inotify_add_watch").failure(folder.string());
    watched_[folder] = descriptor;
    filters_[descriptor].mask |= mask;
    return descriptor;
}

base::Result<void> PathWatch::watch(const std::filesystem::path& folder, const std::vector<std::string>& files)
{
    if (!folder.is_absolute())
        return base::failed(folder.string() + " isn't a full path");
    std::filesystem::path on_the_way = folder.root_path();
    for (const std::filesystem::path& part : folder.relative_path()) {
        if (part.empty())
            continue;  // after a trailing separator
        ZEPH_TRY(const int above, watch_one(on_the_way, FolderEvents));
        filters_[above].entries.insert(part.string());
        on_the_way /= part;
    }
    ZEPH_TRY(const int descriptor, watch_one(on_the_way, FolderEvents | FileWrites));
    Filter& filter = filters_[descriptor];
    filter.any_entry = true;
    filter.files.insert(files.begin(), files.end());
    // Looked at once the folder is watched: a link put in place after this shows as an entry event.
    for (const std::string& file : files) {
        if (is_link(on_the_way / file))
            return base::failed((on_the_way / file).string() + " is a link");
    }
    return base::succeeded();
}

bool PathWatch::counts(int descriptor, std::uint32_t mask, const std::string& name) const
{
    const auto found = filters_.find(descriptor);
    if ((mask & IN_Q_OVERFLOW) != 0 || found == filters_.end() || (mask & Gone) != 0)
        return true;
    if (name.empty())
        return (mask & (IN_ATTRIB | IN_MODIFY)) != 0;  // the folder's own metadata
    const Filter& filter = found->second;
    const bool on_the_way = filter.entries.count(name) != 0;
    if ((mask & EntryEvents) != 0)
        return filter.any_entry || on_the_way;
    return filter.files.count(name) != 0 || ((mask & IN_ATTRIB) != 0 && on_the_way);
}

bool PathWatch::changed()
{
    // Room for at least one event with the longest name.
    alignas(inotify_event) char buffer[4096];
    while (!changed_) {
        const ssize_t got = ::read(queue_.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return false;
        if (got <= 0) {
            changed_ = true;  // the queue can't be read: nothing can be vouched for
            break;
        }
        for (std::size_t offset = 0; offset + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
            inotify_event event{};
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof event;
            const std::string text = event.len != 0 ? std::string(name, ::strnlen(name, event.len)) : std::string();
            if (counts(event.wd, event.mask, text)) {
                changed_ = true;
                break;
            }
            offset += sizeof event + event.len;
        }
    }
    return true;
}

}  // namespace zephrakon::platform
