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

// install when nothing is installed; reinstall for the same product code; newer_installed when the
// installed version is higher (platform::compare_dotted_versions); update otherwise, also when
// either version can't be read.
[[nodiscard]] InstallKind compare_installed(const std::optional<InstalledProduct>& installed,
                                            const PackageFacts& package);

// Whether the installed version is higher than the package's, whatever the product codes: a
// package that reuses the installed product's code is still no way back to an older version.
[[nodiscard]] bool installed_is_newer(const std::optional<InstalledProduct>& installed, const PackageFacts& package);

// The setup step of an engine action: 0 checking, 1 copying the programs, 2 linking zeph, 3 the
// desktop entry; none for other actions.
[[nodiscard]] std::optional<int> action_step(std::string_view action);

// "N KB" (rounded up) below 1 MiB, else "N.N MB".
[[nodiscard]] std::string format_size(std::uint64_t bytes);

}  // namespace zephrakon::setup
