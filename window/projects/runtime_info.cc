/*
 * Lists runtime versions by name from a runtimes.list reply, with one reader for the installed
 * builds and one for those on offer. Both go through runtime_versions, which filters and groups
 * the builds and then sorts each group with version_newer.
 */
#include "window/projects/runtime_info.h"

#include <algorithm>

#include "client/runtime_offers.h"
#include "window/projects/version_order.h"

namespace zephrakon::window {

namespace {

RuntimeInfo runtime_versions(const std::vector<client::RuntimeBuild>& builds, bool plain_builds_only)
{
    RuntimeInfo runtimes;
    for (const client::RuntimeBuild& build : builds) {
        // With plain_builds_only set, a build passes when its variant is empty or "nts"; installed
        // builds are kept whatever their variant.
        if (plain_builds_only && !build.variant.empty() && build.variant != "nts")
            continue;
        if (!build.name.empty() && !build.version.empty())
            runtimes[build.name].push_back(build.version);
    }
    for (auto& [name, versions] : runtimes)
        std::stable_sort(versions.begin(), versions.end(),
                         [](const std::string& a, const std::string& b) { return version_newer(a, b); });
    return runtimes;
}

}  // namespace

RuntimeInfo read_installed_runtimes(const nlohmann::json& result)
{
    return runtime_versions(client::read_runtime_offers(result).installed, false);
}

RuntimeInfo read_offered_runtimes(const nlohmann::json& result)
{
    return runtime_versions(client::read_runtime_offers(result).available, true);
}

}  // namespace zephrakon::window
