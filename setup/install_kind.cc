#include "setup/install_kind.h"

#include <cstdio>

namespace zephrakon::setup {

std::optional<std::vector<std::uint32_t>> parse_dotted_version(std::string_view text)
{
    std::vector<std::uint32_t> parts;
    std::uint64_t value = 0;
    bool digits = false;
    for (const char c : text) {
        if (c == '.') {
            if (!digits || parts.size() == 3)
                return std::nullopt;
            parts.push_back(static_cast<std::uint32_t>(value));
            value = 0;
            digits = false;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    parts.push_back(static_cast<std::uint32_t>(value));
    return parts;
}

InstallKind compare_installed(const std::optional<InstalledProduct>& installed, const PackageFacts& package)
{
    if (!installed)
        return InstallKind::install;
    if (installed->product_code == package.product_code)
        return InstallKind::reinstall;
    auto old_version = parse_dotted_version(installed->version);
    auto new_version = parse_dotted_version(package.version);
    if (!old_version || !new_version)
        return InstallKind::update;
    old_version->resize(4, 0);
    new_version->resize(4, 0);
    return *old_version <= *new_version ? InstallKind::update : InstallKind::newer_installed;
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
    for (const Row& row : Rows)
        if (row.action == action)
            return row.step;
    return std::nullopt;
}

std::string format_size(std::uint64_t bytes)
{
    char text[64];
    if (bytes < 1048576)
        std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>((bytes + 1023) / 1024));
    else
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576.0);
    return text;
}

}  // namespace zephrakon::setup
