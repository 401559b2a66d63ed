#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/projects/runtime_defaults.h"
#include "service/runtimes/runtime_listing.h"

// The runtime service's records as the runtime requests answer them.
namespace zephrakon::service {

// The users of one install folder (<name>/<folder name>); none when nobody uses it.
[[nodiscard]] std::vector<std::string> users_of(const InstalledRuntimeUsers& users, const std::string& name,
                                                const std::string& folder);

// {platform, installed: [{name, version, variant, platform, license, folder, path}], available:
// [{name, version, variant, size, license, installed}]}, with `list` {sequence, expires, key,
// warnings} (or null and `list_error`) unless only the installs were asked for. With `users`,
// every install gets its `used_by`.
[[nodiscard]] nlohmann::json runtime_list_json(const RuntimeListing& listing, const InstalledRuntimeUsers* users);

}  // namespace zephrakon::service
