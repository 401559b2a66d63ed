/*
 * Deletes and truncates entries by name relative to an open descriptor of their folder, so
 * replacing that folder's path by a link meanwhile can't redirect the call. empty_file_no_follow,
 * delete_file_no_follow and remove_tree_no_follow first open the parent, then work with the last
 * name alone. For trees, TreeRemover goes down one held descriptor per level and collects its
 * outcome in one TreeRemoval. A plain file handed to the caller's remover is the exception: that
 * function gets a path.
 */
#include "platform/fs/no_follow_removal.h"

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/fs/file_descriptor.h"
#include "platform/system_error.h"

namespace zephrakon::platform {

namespace {

using FileRemover = std::function<TreeFileStep(const std::filesystem::path&)>;

std::filesystem::file_time_type modification_time(const struct stat& facts)
{
    const auto since_epoch =
        std::chrono::seconds(facts.st_mtim.tv_sec) + std::chrono::nanoseconds(facts.st_mtim.tv_nsec);
    // file_clock may count from another epoch than the system clock, so the time is converted and
    // not just copied.
    const std::chrono::sys_time<std::chrono::nanoseconds> written(since_epoch);
    return std::chrono::file_clock::from_sys(written);
}

// Needs facts read without following links; after a plain stat they would describe the target and
// `link` would never be answered.
EntryKind kind_of(const struct stat& facts)
{
    if (S_ISLNK(facts.st_mode))
        return EntryKind::link;
    if (S_ISDIR(facts.st_mode))
        return EntryKind::folder;
    if (S_ISREG(facts.st_mode))
        return EntryKind::file;
    return EntryKind::other;
}

int open_folder_at(int folder, const char* name)
{
    int fd;
    do {
        // A link or a non-folder under this name makes the call fail, so the descriptor answered
        // is that of a real folder.
        fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The folder holding `path`, opened without following a link in its last element.
FileDescriptor open_parent(const std::filesystem::path& path)
{
    std::filesystem::path parent = path.parent_path();
    // A bare name such as "a.txt" has no parent path; its folder is the current one.
    if (parent.empty())
        parent = ".";
    return FileDescriptor(open_folder_at(AT_FDCWD, parent.c_str()));
}

// The folder holding `path` into `folder`; how the operation ends when it can't be opened.
std::optional<base::Result<FileCleanOutcome>> open_parent_for(const std::filesystem::path& path, FileDescriptor& folder)
{
    // No value answered means that `folder` is open and the caller goes on; a value is the
    // caller's final answer.
    folder = open_parent(path);
    if (folder)
        return std::nullopt;
    const int failure = errno;
    if (failure == ENOENT)
        return FileCleanOutcome::missing;
    return SystemError::from_errno("open", failure).failure();
}

bool lstat_at(int folder, const char* name, struct stat& facts)
{
    return ::fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) == 0;
}

// The names in a folder, "." and ".." left out; false when it couldn't be listed whole.
bool list_names(int folder, std::vector<std::string>& names)
{
    // closedir also closes the descriptor given to fdopendir, so it gets a copy and the caller's
    // stays open for the unlinking. Both share one read position, so a second listing through the
    // same descriptor wouldn't start at the top.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    DIR* listing = ::fdopendir(copy);
    // A failed fdopendir hasn't taken over the copy, so it is closed here.
    if (listing == nullptr) {
        ::close(copy);
        return false;
    }
    bool whole = true;
    for (;;) {
        // readdir answers null both at the end and on failure; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            whole = errno == 0;
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return whole;
}

// Keeps references to the remover and the result, so both must outlive it. remove and empty_folder
// call each other, and each level holds its folder's descriptor until its children have been
// handled.
class TreeRemover {
public:
    TreeRemover(const FileRemover& remove_file, TreeRemoval& result)
        : remove_file_(remove_file)
        , result_(result)
    {
    }

    // `folder` and `name` say what is acted on; `path` only goes to the file remover.
    // `folder_facts` supplies the device that reveals a mount point.
    void remove(int folder, const struct stat& folder_facts, const std::string& name, const std::filesystem::path& path)
    {
        struct stat facts { };
        if (!lstat_at(folder, name.c_str(), facts))
            return;  // gone already
        if (S_ISDIR(facts.st_mode)) {
            // A mount point is never entered: only its own entry is tried, which fails.
            if (facts.st_dev == folder_facts.st_dev)
                empty_folder(folder, name, path);
            // Tried even when the emptying was incomplete: a folder that still has entries
            // refuses, and the failure is then noted.
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
                note_failure(folder, name);
            return;
        }
        // Links, sockets, pipes and devices don't go to the remover; they are unlinked below.
        if (S_ISREG(facts.st_mode) && remove_file_) {
            const TreeFileStep step = remove_file_(path);
            // The size comes from the look-up made before the removal. A file passed over changes
            // neither the bytes freed nor all_removed.
            if (step == TreeFileStep::removed)
                result_.freed += facts.st_size;
            else if (step == TreeFileStep::failed)
                note_failure(folder, name);
            return;
        }
        if (::unlinkat(folder, name.c_str(), 0) == 0) {
            if (S_ISREG(facts.st_mode))
                result_.freed += facts.st_size;
        } else if (errno != ENOENT) {
            note_failure(folder, name);
        }
    }

private:
    void empty_folder(int folder, const std::string& name, const std::filesystem::path& path)
    {
        const FileDescriptor inner(open_folder_at(folder, name.c_str()));
        struct stat inner_facts { };
        // The entry may have been replaced since it was looked up; if it is now a link, the open
        // fails and nothing behind it is touched.
        if (!inner || ::fstat(inner.get(), &inner_facts) != 0) {
            result_.all_removed = false;
            return;
        }
        // All names are collected before the first removal, as changing a folder while reading it
        // may make readdir skip entries.
        std::vector<std::string> names;
        // Names read before a listing failed are still removed.
        if (!list_names(inner.get(), names))
            result_.all_removed = false;
        for (const std::string& child : names)
            remove(inner.get(), inner_facts, child, path / child);
    }

    // A failure counts only when the entry is still there.
    void note_failure(int folder, const std::string& name)
    {
        struct stat facts { };
        // If another program deleted the entry just before our unlink, the look-up fails and
        // all_removed stays as it was.
        if (lstat_at(folder, name.c_str(), facts))
            result_.all_removed = false;
    }

    const FileRemover& remove_file_;
    TreeRemoval& result_;
};

}  // namespace

base::Result<EntryFacts> entry_facts_no_follow(const std::filesystem::path& path)
{
    struct stat facts { };
    if (::lstat(path.c_str(), &facts) != 0) {
        // ENOTDIR means that an earlier element of the path isn't a folder, so nothing can exist
        // below it.
        if (errno == ENOENT || errno == ENOTDIR)
            return EntryFacts{};
        return SystemError::from_errno("lstat").failure();
    }
    EntryFacts answer;
    answer.kind = kind_of(facts);
    // For a link, st_size is the length of its target's path, which is why only regular files
    // report a size.
    answer.size = answer.kind == EntryKind::file ? static_cast<std::int64_t>(facts.st_size) : 0;
    answer.links = static_cast<std::uint64_t>(facts.st_nlink);
    answer.written = modification_time(facts);
    return answer;
}

base::Result<FileCleanOutcome> empty_file_no_follow(const std::filesystem::path& path,
                                                    std::optional<std::filesystem::file_time_type> cut_off)
{
    FileDescriptor folder;
    if (auto outcome = open_parent_for(path, folder))
        return std::move(*outcome);
    int fd;
    do {
        // O_NONBLOCK keeps the open from waiting on a pipe without a reader, and O_NOCTTY keeps a
        // terminal from becoming the controlling one. O_TRUNC is absent because the checks below
        // must pass before any byte is lost.
        fd = ::openat(folder.get(), path.filename().c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int failure = errno;
        if (failure == ENOENT)
            return FileCleanOutcome::missing;
        // ELOOP is how open reports a link refused by O_NOFOLLOW.
        if (failure == ELOOP)
            return FileCleanOutcome::link;
        return SystemError::from_errno("open", failure).failure();
    }
    const FileDescriptor file(fd);
    struct stat facts { };
    // Asks the open descriptor, not the path, so the checks concern the very file that is
    // truncated.
    if (::fstat(file.get(), &facts) != 0)
        return SystemError::from_errno("fstat").failure();
    if (!S_ISREG(facts.st_mode))
        return SystemError::from_errno("open", S_ISDIR(facts.st_mode) ? EISDIR : EINVAL).failure();
    // Truncating would empty the file under its other names as well.
    if (facts.st_nlink > 1)
        return FileCleanOutcome::hard_link;
    // A file written exactly at the cut-off is still emptied.
    if (cut_off && modification_time(facts) > *cut_off)
        return FileCleanOutcome::written_recently;
    if (::ftruncate(file.get(), 0) != 0)
        return SystemError::from_errno("ftruncate").failure();
    return FileCleanOutcome::done;
}

base::Result<FileCleanOutcome> delete_file_no_follow(const std::filesystem::path& path)
{
    FileDescriptor folder;
    if (auto outcome = open_parent_for(path, folder))
        return std::move(*outcome);
    const std::string name = path.filename().string();
    struct stat facts { };
    if (!lstat_at(folder.get(), name.c_str(), facts)) {
        const int failure = errno;
        if (failure == ENOENT)
            return FileCleanOutcome::missing;
        return SystemError::from_errno("fstatat", failure).failure();
    }
    if (S_ISLNK(facts.st_mode))
        return FileCleanOutcome::link;
    if (S_ISDIR(facts.st_mode))
        return SystemError::from_errno("unlinkat", EISDIR).failure();
    if (::unlinkat(folder.get(), name.c_str(), 0) != 0) {
        const int failure = errno;
        // The entry can vanish between the look-up and the unlink; that is answered as missing,
        // not as a failure.
        if (failure == ENOENT)
            return FileCleanOutcome::missing;
        return SystemError::from_errno("unlinkat", failure).failure();
    }
    return FileCleanOutcome::done;
}

TreeRemoval remove_tree_no_follow(const std::filesystem::path& path, const FileRemover& remove_file)
{
    TreeRemoval result;
    const FileDescriptor folder = open_parent(path);
    struct stat folder_facts { };
    if (!folder || ::fstat(folder.get(), &folder_facts) != 0) {
        // A parent folder that doesn't exist leaves nothing to remove and counts as success; any
        // other failure doesn't.
        result.all_removed = errno == ENOENT;
        return result;
    }
    TreeRemover remover(remove_file, result);
    remover.remove(folder.get(), folder_facts, path.filename().string(), path);
    return result;
}

}  // namespace zephrakon::platform
