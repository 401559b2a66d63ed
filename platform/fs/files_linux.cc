/*
 * Turns system calls into file operations that finish whole or report failure. Both write_new_file
 * functions go through fill_new_file, which creates the file, sets its owner and mode, writes and
 * syncs in that order, and unlinks the path when a step after creation fails. The readers share
 * open_for_reading and answer no value instead of a refusal. No writing or renaming function here
 * syncs the folder, so a caller that needs the new name to survive a crash calls sync_folder
 * afterwards.
 */
#include "platform/fs/files.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/system_error.h"

namespace zephrakon::platform {

namespace {

// Answers a raw descriptor the caller must own and close, or a negative value with errno still
// telling why.
int open_for_reading(const std::filesystem::path& path)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

base::Result<FileDescriptor> create_new_file(const std::filesystem::path& path, unsigned mode)
{
    int fd;
    do {
        // O_EXCL lets the kernel check and create in one step: an existing name, even a dangling
        // link, fails with EEXIST.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return SystemError::from_errno("open").failure();
    return FileDescriptor(fd);
}

base::Result<void> write_all(const FileDescriptor& file, std::string_view data)
{
    while (!data.empty()) {
        // write may take fewer bytes than offered: of 10 bytes it may take 4, and the next round
        // offers the other 6. Empty data makes no call and succeeds.
        ssize_t written = ::write(file.get(), data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return SystemError::from_errno("write").failure();
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return base::succeeded();
}

base::Result<void> sync_file(const FileDescriptor& file)
{
    int result;
    do {
        result = ::fsync(file.get());
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return SystemError::from_errno("fsync").failure();
    return base::succeeded();
}

base::Result<void> replace_file(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The rename is one step for other programs: whoever opens `to` gets the old file or the new
    // one, never a mixture.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return SystemError::from_errno("rename").failure();
    return base::succeeded();
}

base::Result<void> move_without_replace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The flag makes the kernel do the look-up and the rename together, so a file appearing at
    // `to` in between can't be overwritten.
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return SystemError::from_errno("renameat2").failure();
    return base::succeeded();
}

namespace {

// Gives a new file the owner, group and permission bits of `model`.
base::Result<void> take_owner_and_mode(const FileDescriptor& file, const struct stat& model)
{
    struct stat own { };
    if (::fstat(file.get(), &own) != 0)
        return SystemError::from_errno("fstat").failure();
    if ((own.st_uid != model.st_uid || own.st_gid != model.st_gid) &&
        ::fchown(file.get(), model.st_uid, model.st_gid) != 0)
        return SystemError::from_errno("fchown").failure();
    // Comes after fchown, so the group bits open the file to the model's group and not to the one
    // it was created with. fchmod ignores the umask, and the mask turns a model's 04755 into 0755.
    if (::fchmod(file.get(), model.st_mode & 0777) != 0)
        return SystemError::from_errno("fchmod").failure();
    return base::succeeded();
}

// create_new_file with `mode`, then the model's owner and mode when there is one, then the data.
base::Result<void> fill_new_file(const std::filesystem::path& path, unsigned mode, const struct stat* model,
                                 std::string_view data)
{
    // Lives outside the inner block so that the descriptor is closed before the outcome is looked
    // at and the path unlinked.
    base::Result<void> written = base::succeeded();
    {
        // A refusal here returns before the unlink below, so a file that already stood at `path`
        // is kept.
        ZEPH_TRY(auto file, create_new_file(path, mode));
        if (model != nullptr)
            written = take_owner_and_mode(file, *model);
        if (written)
            written = write_all(file, data);
        if (written)
            written = sync_file(file);
    }
    if (!written)
        ::unlink(path.c_str());
    return written;
}

}  // namespace

base::Result<void> write_new_file(const std::filesystem::path& path, unsigned mode, std::string_view data)
{
    return fill_new_file(path, mode, nullptr, data);
}

base::Result<void> write_new_file_like(const std::filesystem::path& path, const std::filesystem::path& model,
                                       std::string_view data)
{
    struct stat status { };
    if (::stat(model.c_str(), &status) != 0) {
        // stat follows links, so a dangling link at `model` also counts as no model.
        if (errno == ENOENT)
            return write_new_file(path, 0666, data);
        return SystemError::from_errno("stat").failure();
    }
    // Private until the model's mode is set: nobody else may open it meanwhile.
    return fill_new_file(path, 0600, &status, data);
}

void sync_folder(const std::filesystem::path& folder)
{
    // The parent path of a bare file name is empty and stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (::fsync(fd) != 0 && errno == EINTR) { }
    ::close(fd);
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::size_t limit, ReadOutcome* outcome)
{
    auto report = [&](ReadOutcome value) {
        if (outcome)
            *outcome = value;
    };
    const int fd = open_for_reading(path);
    if (fd < 0) {
        report(ReadOutcome::cannot_open);
        return std::nullopt;
    }
    FileDescriptor file(fd);
    std::string content;
    char chunk[4096];
    // Reads until read answers 0 instead of relying on a size asked for beforehand, as the file
    // may grow or shrink meanwhile.
    for (;;) {
        ssize_t count = ::read(file.get(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            report(ReadOutcome::read_error);  // a folder lands here too (EISDIR)
            return std::nullopt;
        }
        if (count == 0)
            break;
        // Checked before appending, so the content never exceeds the limit. With a limit of 5000,
        // a first chunk of 4096 and a second of 904 pass; a second of 905 is too large.
        if (content.size() + static_cast<std::size_t>(count) > limit) {
            report(ReadOutcome::too_large);
            return std::nullopt;
        }
        content.append(chunk, static_cast<std::size_t>(count));
    }
    report(ReadOutcome::read);
    return content;
}

std::optional<FileEnd> read_file_end(const std::filesystem::path& path, std::size_t limit)
{
    const int fd = open_for_reading(path);
    if (fd < 0)
        return std::nullopt;
    FileDescriptor file(fd);
    struct stat status { };
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const auto whole = static_cast<std::size_t>(status.st_size);
    // A file of 10000 bytes with a limit of 4096 starts at 5904; one of 3000 starts at 0 and is
    // read whole.
    const std::size_t start = whole > limit ? whole - limit : 0;
    FileEnd end{std::string(whole - start, '\0'), start == 0};
    std::size_t filled = 0;
    while (filled < end.bytes.size()) {
        // Reads at an explicit offset, so a short read goes on at start + filled and bytes
        // appended since fstat are left out.
        const ssize_t count = ::pread(file.get(), end.bytes.data() + filled, end.bytes.size() - filled,
                                      static_cast<off_t>(start + filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;  // the file was cut short meanwhile
        filled += static_cast<std::size_t>(count);
    }
    // Drops the zero bytes the string was made with but no read has filled.
    end.bytes.resize(filled);
    return end;
}

}  // namespace zephrakon::platform
