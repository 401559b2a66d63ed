#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace zephrakon::test
