#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/processes/child_process.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {

// What one run of the built zeph gave.
struct ZephRun {
    std::optional<std::uint32_t> code;  // none when it didn't end within a minute
    std::string out;
    std::string err;
};

// Runs the built zeph with the shell words `arguments` (already quoted where needed) in `folder`,
// standard input empty, standard output and error kept apart in files of `scratch`, with the
// variables of `environment` added.
[[nodiscard]] ZephRun run_zeph(const std::filesystem::path& scratch, const std::filesystem::path& folder,
                               const std::string& arguments,
                               const std::vector<std::pair<std::string, std::string>>& environment = {});

// The built zeph started in the background the same way, its streams kept in files of its own, for
// a test that presses Ctrl+C or runs commands side by side. Ended and reaped when it goes.
class RunningZeph {
public:
    RunningZeph(const std::filesystem::path& folder, const std::string& arguments,
                const std::vector<std::pair<std::string, std::string>>& environment = {});

    // What Ctrl+C in its terminal does; returns once zeph has taken the signal (or has ended), so
    // a second one is a second press and not merged into the first.
    void interrupt();
    // Waits for its end (up to a minute) and gives what it wrote.
    ZephRun finish();
    // What it has written to standard output so far.
    [[nodiscard]] std::string output() const;

private:
    TempFolder outputs_;
    std::unique_ptr<core::ChildProcess> child_;
};

}  // namespace zephrakon::test
