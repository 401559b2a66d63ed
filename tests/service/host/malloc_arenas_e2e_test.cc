#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/channel_calls.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

// Under AddressSanitizer the service allocates with the sanitizer's allocator, not glibc's arenas,
// so the check is built only where glibc's malloc serves.
#ifndef __SANITIZE_ADDRESS__
namespace zephrakon::test {
namespace {

// glibc reserves each arena beside the main one as a heap of 64 MiB at an address aligned to its
// size: a writable part at the start, the unused rest mapped without access right after it.
constexpr std::uint64_t ArenaHeapSize = 64ULL * 1024 * 1024;

struct Mapping {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string perms;
    bool anonymous = false;
};

std::vector<Mapping> read_mappings(int pid)
{
    std::vector<Mapping> mappings;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, name;
        fields >> range >> perms >> offset >> device >> inode >> name;
        auto dash = range.find('-');
        mappings.push_back({std::stoull(range.substr(0, dash), nullptr, 16),
                            std::stoull(range.substr(dash + 1), nullptr, 16), perms, inode == "0" && name.empty()});
    }
    return mappings;
}

// The arena heaps among a process's mappings.
int arena_heaps(int pid)
{
    auto mappings = read_mappings(pid);
    int heaps = 0;
    for (std::size_t at = 0; at < mappings.size(); ++at) {
        const auto& part = mappings[at];
        if (!part.anonymous || part.perms != "rw-p" || part.start % ArenaHeapSize != 0)
            continue;
        const bool whole = part.end - part.start == ArenaHeapSize;
        const bool reserved_rest = at + 1 < mappings.size() && mappings[at + 1].anonymous &&
            mappings[at + 1].perms == "---p" && mappings[at + 1].start == part.end &&
            mappings[at + 1].end >= part.start + ArenaHeapSize;
        if (whole || reserved_rest)
            ++heaps;
    }
    return heaps;
}

TEST(ServiceMemory, ConnectionThreadsShareOneArenaBesideTheMainOne)
{
    TempFolder data;
    ServiceProcess process(ServiceOptions{unique_instance_value("arenas"), data.path(), {}, {}, {}});
    ASSERT_TRUE(process.wait_ready()) << process.error_output();

    // Sixteen connections open at once, each served by a thread of its own that allocates.
    constexpr int Clients = 16;
    std::vector<core::ipc::Connection> connections;
    for (int client = 0; client < Clients; ++client)
        connections.push_back(connect_served(process.instance()));
    std::vector<std::thread> clients;
    for (int client = 0; client < Clients; ++client)
        clients.emplace_back([&connections, client] {
            for (int n = 1; n <= 20; ++n)
                (void)round_trip(connections[client], request_text(n, n % 2 == 0 ? "status" : "projects.list"));
        });
    for (auto& thread : clients)
        thread.join();

    EXPECT_LE(arena_heaps(process.pid()), 1);
    connections.clear();
}

}  // namespace
}  // namespace zephrakon::test
#endif
