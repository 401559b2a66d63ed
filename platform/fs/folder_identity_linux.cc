/*
 * Answers questions about a path from stat, statfs and the mount table. is_on_network_share goes
 * by the statfs type first and turns to file_system_type only for FUSE, which looks up the path's
 * device number in /proc/self/mountinfo. file_version and file_clock_now_ns both count nanoseconds
 * since the epoch, so settled_before can compare their values directly.
 */
#include "platform/fs/folder_identity.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include "platform/system_error.h"

namespace zephrakon::platform {
namespace {

// Magic numbers of statfs's f_type for the network file systems (see statfs(2)).
constexpr std::array<unsigned long, 7> NetworkFileSystems = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFE534D42,  // SMB2
    0xFF534D42,  // CIFS
    0x5346414F,  // AFS
    0x00C36400,  // Ceph
    0x01021997,  // 9P
};
constexpr unsigned long FuseFileSystem = 0x65735546;

// The type /proc/self/mountinfo names for the mount with the given device ("fuse.sshfs" and the
// like); empty when none is found. FUSE mounts all share one statfs type, so only this tells them apart.
std::string mount_type_of_device(dev_t device)
{
    std::ifstream mounts("/proc/self/mountinfo");
    // mountinfo writes the device as decimal major:minor, so major 8 and minor 1 become "8:1".
    std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::string line;
    std::string type;
    while (std::getline(mounts, line)) {
        // Fields: id, parent id, major:minor, root, mount point, options, optional fields, "-", type, ...
        std::size_t first_space = line.find(' ');
        std::size_t second_space = first_space == std::string::npos ? first_space : line.find(' ', first_space + 1);
        if (second_space == std::string::npos)
            continue;
        std::size_t third_space = line.find(' ', second_space + 1);
        // Compares the whole third field, so "8:1" doesn't match a line with "8:17".
        if (line.compare(second_space + 1, third_space - second_space - 1, wanted) != 0)
            continue;
        // The number of optional fields varies, so the type can't be found by counting from the
        // left; the lone dash marks where it follows.
        std::size_t separator = line.find(" - ");
        if (separator == std::string::npos)
            continue;
        std::size_t type_start = separator + 3;
        // The search goes on after a match, so of several mounts with the same device the last one
        // listed decides.
        type = line.substr(type_start, line.find(' ', type_start) - type_start);
    }
    return type;
}

}  // namespace

base::Result<std::filesystem::path> final_path(const std::filesystem::path& path)
{
    // Given a null buffer, realpath allocates the result with malloc, hence the deleter that calls
    // free.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return SystemError::from_errno("realpath").failure();
    return std::filesystem::path(resolved.get());
}

bool same_file(const std::filesystem::path& first, const std::filesystem::path& second)
{
    struct stat first_info { };
    struct stat second_info { };
    if (::stat(first.c_str(), &first_info) != 0 || ::stat(second.c_str(), &second_info) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must match.
    return first_info.st_dev == second_info.st_dev && first_info.st_ino == second_info.st_ino;
}

std::optional<FileVersion> file_version(const std::filesystem::path& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    constexpr std::int64_t Nanoseconds = 1'000'000'000;
    // Seconds and nanoseconds are joined into one number: 5 s and 20 ns become 5,000,000,020.
    return FileVersion{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                       static_cast<std::uint64_t>(info.st_size),
                       static_cast<std::int64_t>(info.st_mtim.tv_sec) * Nanoseconds + info.st_mtim.tv_nsec,
                       static_cast<std::int64_t>(info.st_ctim.tv_sec) * Nanoseconds + info.st_ctim.tv_nsec};
}

base::Result<bool> is_on_network_share(const std::filesystem::path& path)
{
    struct statfs system_info { };
    int result;
    do {
        result = ::statfs(path.c_str(), &system_info);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return SystemError::from_errno("statfs").failure();
    // f_type may be a signed type; where it has 32 bits, values such as 0xFE534D42 would be
    // negative and match nothing without the cast.
    auto type = static_cast<unsigned long>(system_info.f_type);
    for (unsigned long network : NetworkFileSystems)
        if (type == network)
            return true;
    if (type != FuseFileSystem)
        return false;
    ZEPH_TRY(auto mount_type, file_system_type(path));
    // Any other FUSE type, and a mount that isn't listed, counts as not shared.
    return mount_type == "fuse.sshfs";
}

base::Result<std::string> file_system_type(const std::filesystem::path& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return SystemError::from_errno("stat").failure();
    return mount_type_of_device(info.st_dev);
}

std::int64_t file_clock_now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool settled_before(const std::optional<FileVersion>& version, std::int64_t before_ns)
{
    const std::int64_t second = std::chrono::nanoseconds(std::chrono::seconds(1)).count();
    // The comparison is strict: with `before_ns` at 10 s, a version modified at 8.9 s is settled
    // and one at exactly 9 s is not.
    return !version || version->modified_ns < before_ns - second;
}

}  // namespace zephrakon::platform
