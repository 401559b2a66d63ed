/*
 * Links ports to processes by socket inode: the kernel's TCP tables give the inode of each
 * listener, and the links under a process's fd folder name the inodes it holds. port_owner goes
 * from a port to a process, non_loopback_listeners from a process to its endpoints. Processes can
 * end or change sockets between the reads, so a lookup that finds nothing is a normal result and
 * not an error.
 */
#include "platform/net/tcp_listeners.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <limits.h>
#include <set>
#include <string_view>
#include <unistd.h>

#include "platform/net/tcp_table.h"

namespace zephrakon::platform {
namespace {

// Every listening socket of both tables, IPv4 first, in table order.
std::vector<TcpTableRow> read_listeners()
{
    // Rows with inode 0 are left out, as no descriptor link could be matched to them.
    std::vector<TcpTableRow> rows;
    for (TcpTable table : {TcpTable::ipv4, TcpTable::ipv6})
        for (const TcpTableRow& row : read_tcp_table(table))
            if (row.state == TcpListen && row.inode != 0)
                rows.push_back(row);
    return rows;
}

// The socket inodes that one process holds open.
std::set<std::uint64_t> socket_inodes(const std::string& fd_folder)
{
    std::set<std::uint64_t> inodes;
    // The folder can't be opened when the process has ended or belongs to someone this user may
    // not look into; the set is then empty.
    DIR* folder = ::opendir(fd_folder.c_str());
    if (folder == nullptr)
        return inodes;
    constexpr std::string_view Prefix = "socket:[";
    while (dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        char target[64];
        std::string link = fd_folder + "/" + entry->d_name;
        ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        std::string_view text(target, static_cast<std::size_t>(length));
        // For "socket:[48213]" the prefix is cut off and strtoull reads "48213]", stopping at the
        // bracket, which gives 48213. Links to files and pipes don't match.
        if (text.starts_with(Prefix) && text.ends_with("]"))
            inodes.insert(std::strtoull(std::string(text.substr(Prefix.size())).c_str(), nullptr, 10));
    }
    ::closedir(folder);
    return inodes;
}

// The process that holds the socket with this inode; 0 when none can be seen.
std::uint32_t pid_of_inode(std::uint64_t inode)
{
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return 0;
    std::uint32_t found = 0;
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        unsigned long pid = std::strtoul(entry->d_name, &end, 10);
        // Takes folders with a purely numeric name, which are the processes: "1234" passes, "self"
        // and "12a" don't.
        if (end == entry->d_name || *end != '\0' || pid == 0)
            continue;
        if (socket_inodes("/proc/" + std::string(entry->d_name) + "/fd").contains(inode)) {
            found = static_cast<std::uint32_t>(pid);
            break;
        }
    }
    ::closedir(proc);
    return found;
}

bool is_ipv4_loopback(const TcpTableRow& row)
{
    return row.local_address[0] == 127;
}

bool is_ipv6_loopback(const TcpTableRow& row)
{
    // ::1 is fifteen zero bytes followed by a 1.
    for (int i = 0; i < 15; ++i)
        if (row.local_address[i] != 0)
            return false;
    return row.local_address[15] == 1;
}

}  // namespace

std::optional<PortOwner> port_owner(std::uint16_t port)
{
    for (const TcpTableRow& row : read_listeners()) {
        if (row.local_port != port)
            continue;
        // A listener whose process can't be seen is passed over, as a later row for the same port
        // may have one that can.
        std::uint32_t pid = pid_of_inode(row.inode);
        if (pid != 0)
            return PortOwner{pid, process_program_name(pid)};
    }
    return std::nullopt;
}

std::string process_program_name(std::uint32_t pid)
{
    char target[PATH_MAX];
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return {};
    std::string path(target, static_cast<std::size_t>(length));
    // A program file replaced while it runs shows as "<path> (deleted)".
    constexpr std::string_view Deleted = " (deleted)";
    // For "/usr/sbin/nginx (deleted)" the last 10 characters go, and the part after the last slash
    // is "nginx".
    if (path.ends_with(Deleted))
        path.resize(path.size() - Deleted.size());
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> non_loopback_listeners(std::uint32_t pid)
{
    std::set<std::uint64_t> inodes = socket_inodes("/proc/" + std::to_string(pid) + "/fd");
    std::vector<std::string> endpoints;
    if (inodes.empty())
        return endpoints;
    for (const TcpTableRow& row : read_listeners()) {
        if (!inodes.contains(row.inode))
            continue;
        if (!row.ipv6 && !is_ipv4_loopback(row)) {
            endpoints.push_back(std::to_string(row.local_address[0]) + "." + std::to_string(row.local_address[1]) +
                                "." + std::to_string(row.local_address[2]) + "." +
                                std::to_string(row.local_address[3]) + ":" + std::to_string(row.local_port));
        } else if (row.ipv6 && !is_ipv6_loopback(row)) {
            endpoints.push_back("[ipv6]:" + std::to_string(row.local_port));
        }
    }
    return endpoints;
}

}  // namespace zephrakon::platform
