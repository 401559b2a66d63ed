#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// Watching processes that a test's children started, from outside: the id a child wrote to a file,
// and whether that very process (not a later one with its id) is still there.
namespace zephrakon::test {

// The process id a child wrote to `file` (whole, by rename), waiting up to `limit` for the file.
[[nodiscard]] std::optional<int> wait_for_pid_file(const std::filesystem::path& file, std::chrono::milliseconds limit);

// The processes of this user whose working folder lies under `folder` (a pool's php-cgi, an app's
// npm and node run in theirs).
[[nodiscard]] std::vector<int> processes_working_in(const std::filesystem::path& folder);

// One process seen once: its id and start time, so that a reused id is told apart.
struct SeenProcess {
    int pid = 0;
    std::optional<std::uint64_t> start_ticks;  // none when it was already gone when first looked at

    [[nodiscard]] static SeenProcess look(int pid);
    // Still there, zombie or not.
    [[nodiscard]] bool exists() const;
    // Still there and not a zombie.
    [[nodiscard]] bool runs() const;
    [[nodiscard]] bool is_zombie() const;
    // Ends it with SIGKILL when it still runs: a clean-up for a test that failed half-way.
    void kill_if_left() const;
};

}  // namespace zephrakon::test
