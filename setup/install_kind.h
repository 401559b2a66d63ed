#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a package relates to the installed product, and the small facts the setup screens show:
// the setup step an engine action belongs to, and a package's size as text.
namespace zephrakon::setup {

enum class InstallKind : std::uint8_t { install = 0, update = 1, reinstall = 2, newer_installed = 3 };

struct PackageFacts {
    std::string product_code;
    std::string version;
    std::uint64_t total_size = 0;  // bytes of the program files
};

struct InstalledProduct {
    std::string product_code;
    std::string version;
};

// One to four groups of decimal digits, each at most 4294967295, split by single dots.
[[nodiscard]] std::optional<std::vector<std::uint32_t>> parse_dotted_version(std::string_view text);

// install when nothing is installed; reinstall for the same product code; newer_installed when the
// installed version is higher (four parts, a missing part 0); update otherwise, also when either
// version can't be read.
[[nodiscard]] InstallKind compare_installed(const std::optional<InstalledProduct>& installed,
                                            const PackageFacts& package);

// The setup step of an engine action: 0 checking, 1 copying the programs, 2 linking zeph, 3 the
// desktop entry; none for other actions.
[[nodiscard]] std::optional<int> action_step(std::string_view action);

// "N KB" (rounded up) below 1 MiB, else "N.N MB".
[[nodiscard]] std::string format_size(std::uint64_t bytes);

}  // namespace zephrakon::setup
