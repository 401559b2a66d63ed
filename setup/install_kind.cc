/*
 * Pure lookups and comparisons with no shared state: compare_installed settles the product code
 * first and leaves the version question to installed_is_newer, which the downgrade check also asks
 * on its own.
 */
#include "setup/install_kind.h"

#include <cstdio>

#include "platform/installer/package_manifest.h"

namespace zephrakon::setup {

InstallKind compare_installed(const std::optional<InstalledProduct>& installed, const PackageFacts& package)
{
    if (!installed)
        return InstallKind::install;
    // Equal codes win over versions, so a newer installed product with the package's code still
    // counts as a reinstall here.
    if (installed->product_code == package.product_code)
        return InstallKind::reinstall;
    return installed_is_newer(installed, package) ? InstallKind::newer_installed : InstallKind::update;
}

bool installed_is_newer(const std::optional<InstalledProduct>& installed, const PackageFacts& package)
{
    return installed && platform::compare_dotted_versions(installed->version, package.version) == 1;
}

std::optional<int> action_step(std::string_view action)
{
    struct Row {
        std::string_view action;
        int step;
    };
    static constexpr Row Rows[] = {
        {"InstallValidate", 0}, {"InstallInitialize", 0},   {"RemoveExistingProducts", 1},  {"RemoveFiles", 1},
        {"InstallFiles", 1},    {"WriteRegistryValues", 1}, {"WriteEnvironmentStrings", 2}, {"CreateShortcuts", 3},
        {"InstallFinalize", 3},
    };
    // Names must match exactly, case included.
    for (const Row& row : Rows)
        if (row.action == action)
            return row.step;
    return std::nullopt;
}

std::string format_size(std::uint64_t bytes)
{
    char text[64];
    // Rounding up turns 1025 bytes into 2 KB, while 1572864 bytes give 1.5 MB; zero stays 0 KB.
    if (bytes < 1048576)
        std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>((bytes + 1023) / 1024));
    else
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576.0);
    return text;
}

}  // namespace zephrakon::setup
