/*
 * Moves a folder into a Trash on its own file system by a rename. The one-argument move_to_trash
 * has trash_bin_for choose between home_bin and volume_bin by device number, then passes the
 * result to the two-argument form, which runs try_name on numbered names until one isn't taken.
 * Within a try, the .trashinfo is written before the rename and removed if the rename fails.
 * Errors travel as refusals whose cause decides the outcome, so a step that changes an errno also
 * changes what the caller is told.
 */
#include "platform/desktop/trash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop/known_folders.h"
#include "platform/fs/files.h"
#include "platform/system_error.h"

namespace zephrakon::platform {
namespace {

// More than any Trash holds of one name; past it the move gives up rather than loop.
constexpr int MostSameNames = 1000;

// Works on the text alone, without resolving links. Dropping the trailing slash matters twice:
// filename() would be empty for "/a/b/", and lstat on "link/" would follow the link.
std::filesystem::path absolute_normal(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::path result = std::filesystem::absolute(path, ignored).lexically_normal();
    if (result.has_relative_path() && !result.has_filename())
        result = result.parent_path();
    return result;
}

// stat follows links, so for a link this is the device of its target.
std::optional<dev_t> device_of(const std::filesystem::path& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status.st_dev;
}

// The device of the path, or of the nearest folder above it that exists: where it would be made.
std::optional<dev_t> device_where_made(std::filesystem::path path)
{
    while (true) {
        if (auto device = device_of(path))
            return device;
        // The root is its own parent, which ends the climb.
        if (path == path.parent_path())
            return std::nullopt;
        path = path.parent_path();
    }
}

// mkdir that accepts a folder already there.
base::Result<void> make_folder(const std::filesystem::path& folder)
{
    // EEXIST says that the name is in use, not that a folder has it, so volume_bin looks at its
    // root with lstat afterwards.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return base::succeeded();
    return SystemError::from_errno("mkdir").failure();
}

base::Result<void> make_bin_folders(const std::filesystem::path& root)
{
    // The root comes first because mkdir makes one level at a time.
    for (const std::filesystem::path& folder : {root, root / "files", root / "info"})
        ZEPH_TRY_VOID(make_folder(folder));
    return base::succeeded();
}

base::Result<TrashBin> home_bin(const std::filesystem::path& data_home)
{
    // An error here can be ignored: if data_home is still missing, the mkdir of Trash below fails
    // and reports why.
    std::error_code ignored;
    std::filesystem::create_directories(data_home, ignored);
    const std::filesystem::path root = data_home / "Trash";
    ZEPH_TRY_VOID(make_bin_folders(root));
    return TrashBin{root, {}};
}

// The topmost folder above `folder` on its device; none when the folder is a volume's top itself.
std::optional<std::filesystem::path> volume_top(const std::filesystem::path& folder, dev_t device)
{
    std::filesystem::path top = folder.parent_path();
    // A parent on another device means that the folder is itself a mount point, which a rename
    // can't move.
    if (top == folder || device_of(top) != device)
        return std::nullopt;
    // With a volume mounted at /mnt/usb, /mnt/usb/photos/old starts at photos and climbs to
    // /mnt/usb, where /mnt has another device.
    while (top != top.parent_path() && device_of(top.parent_path()) == device)
        top = top.parent_path();
    return top;
}

base::Result<TrashBin> volume_bin(const std::filesystem::path& top)
{
    const std::filesystem::path root = top / (".Trash-" + std::to_string(::getuid()));
    // Only the root is made before the check; making files and info now could write through a link
    // to another place.
    ZEPH_TRY_VOID(make_folder(root));
    // lstat shows a link as a link, where stat would describe its target.
    struct stat status { };
    if (::lstat(root.c_str(), &status) != 0)
        return SystemError::from_errno("lstat").failure();
    // Another user's folder or a link there could send the folder somewhere else.
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return SystemError::from_errno("lstat", EPERM).failure();
    ZEPH_TRY_VOID(make_bin_folders(root));
    return TrashBin{root, top};
}

// The Path of a .trashinfo: URL escapes for every byte but the unreserved ones and '/'.
std::string escaped_path(std::string_view path)
{
    constexpr std::string_view UnescapedUriBytes = "-_.~!*'()/";
    std::string result;
    for (const char c : path) {
        // Without the cast, a byte such as 0xC3 could be negative and print as FFFFFFC3. As it is,
        // a space becomes %20, and '%' becomes %25 so that it can't be read as the start of an
        // escape.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            UnescapedUriBytes.find(c) != std::string_view::npos) {
            result += c;
        } else {
            // Room for '%', two digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            result += hex;
        }
    }
    return result;
}

std::string deletion_date()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

std::string trash_info(const std::filesystem::path& folder, const TrashBin& bin)
{
    // For a bin relative to /mnt/usb, /mnt/usb/photos/old is written as photos/old; the home Trash
    // gets the full path.
    const std::filesystem::path shown = bin.relative_to.empty() ? folder : folder.lexically_relative(bin.relative_to);
    return "[Trash Info]\nPath=" + escaped_path(shown.native()) + "\nDeletionDate=" + deletion_date() + "\n";
}

TrashMove failed(TrashOutcome outcome, base::Refusal error)
{
    TrashMove move;
    move.outcome = outcome;
    move.error = std::move(error);
    return move;
}

// One name's try: true when this name was taken and the next one should be tried.
bool try_name(const std::filesystem::path& folder, const TrashBin& bin, const std::string& name, TrashMove& move)
{
    const std::filesystem::path info_file = bin.root / "info" / (name + ".trashinfo");
    const std::filesystem::path target = bin.root / "files" / name;
    // Creating the file claims the name, so two moves at once can't both use it.
    if (auto written = write_new_file(info_file, 0600, trash_info(folder, bin)); !written) {
        // The cause is read before the refusal is moved out on the next line.
        const bool taken = written.refusal().cause == std::errc::file_exists;
        move = failed(TrashOutcome::failed, std::move(written).refusal());
        return taken;
    }
    auto moved = move_without_replace(folder, target);
    if (moved) {
        // The rename changed entries in two folders, the one it came from and files, so both are
        // synced.
        sync_folder(bin.root / "files");
        sync_folder(folder.parent_path());
        move = TrashMove{TrashOutcome::moved, target, info_file, {}};
        return false;
    }
    std::error_code ignored;
    // A .trashinfo left behind would name a folder that isn't in the Trash. A failed removal is
    // ignored, so the rename's own error is the one reported.
    std::filesystem::remove(info_file, ignored);
    const std::error_code cause = moved.refusal().cause;
    // The name can be free in info but in use in files; this also leads to the next name.
    const bool taken = cause == std::errc::file_exists || cause == std::errc::directory_not_empty;
    // A rename between two mounts fails this way even if both show the same device number, so the
    // earlier device check doesn't rule it out.
    const bool across = cause == std::errc::cross_device_link;
    move = failed(across ? TrashOutcome::other_file_system : TrashOutcome::failed, std::move(moved).refusal());
    return taken;
}

}  // namespace

std::optional<std::filesystem::path> data_home_folder()
{
    if (auto data = absolute_variable("XDG_DATA_HOME"))
        return data;
    if (auto home = absolute_variable("HOME"))
        return *home / ".local" / "share";
    return std::nullopt;
}

base::Result<TrashBin> trash_bin_for(const std::filesystem::path& folder, const std::filesystem::path& data_home)
{
    const std::filesystem::path place = absolute_normal(folder);
    struct stat status { };
    if (::lstat(place.c_str(), &status) != 0)
        return SystemError::from_errno("lstat").failure();
    // An empty data_home skips the home Trash. When no device is found, the optional has no value,
    // equals no device, and the volume's Trash is tried.
    if (!data_home.empty() && device_where_made(absolute_normal(data_home) / "Trash") == status.st_dev)
        return home_bin(absolute_normal(data_home));
    const auto top = volume_top(place, status.st_dev);
    if (!top)
        return SystemError::from_errno("stat", EXDEV).failure();
    return volume_bin(*top);
}

TrashMove move_to_trash(const std::filesystem::path& folder, const TrashBin& bin)
{
    const std::filesystem::path place = absolute_normal(folder);
    struct stat status { };
    if (::lstat(place.c_str(), &status) != 0)
        return failed(errno == ENOENT ? TrashOutcome::missing : TrashOutcome::failed,
                      SystemError::from_errno("lstat").failure());
    if (!S_ISDIR(status.st_mode))
        return failed(TrashOutcome::failed, SystemError::from_errno("lstat", ENOTDIR).failure());
    const std::string name = place.filename().native();
    TrashMove move;
    // For "photos" the names run photos, photos.2, photos.3 and so on. If all are taken, move
    // still holds the last refusal, so the result is a failure.
    for (int number = 1; number <= MostSameNames; ++number)
        if (!try_name(place, bin, number == 1 ? name : name + "." + std::to_string(number), move))
            break;
    return move;
}

TrashMove move_to_trash(const std::filesystem::path& folder)
{
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder)))
        return failed(TrashOutcome::missing, SystemError::from_errno("lstat", ENOENT).failure());
    // Without a data home, the empty path sends trash_bin_for straight to the volume's Trash.
    const auto data_home = data_home_folder();
    auto bin = trash_bin_for(folder, data_home.value_or(std::filesystem::path()));
    if (!bin) {
        const std::error_code cause = bin.refusal().cause;
        // Being unable to make or use a Trash there counts as having none. This includes the EPERM
        // that volume_bin gives for a link or another user's folder.
        return failed(cause == std::errc::cross_device_link || cause == std::errc::permission_denied ||
                              cause == std::errc::read_only_file_system || cause == std::errc::operation_not_permitted
                          ? TrashOutcome::other_file_system
                          : TrashOutcome::failed,
                      std::move(bin).refusal());
    }
    return move_to_trash(folder, *bin);
}

}  // namespace zephrakon::platform
