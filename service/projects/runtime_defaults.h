#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"
#include "service/projects/config_store.h"

// The default version of each runtime that the user chose, kept in config.json's `defaults`, and
// who uses each installed runtime.
namespace zephrakon::service {

// Runtime name (php, mariadb, node, python) -> its default version text.
using DefaultVersions = std::map<std::string, std::string>;

// Install key ("php/8.2.27": the kind and the install folder's name) -> user names in byte order;
// no key for an install nobody uses.
using InstalledRuntimeUsers = std::map<std::string, std::vector<std::string>>;

// The defaults as reported: only php, mariadb, node and python, each only with a text that reads
// as a version; anything else in the file is left out (and left in the file). Pure.
[[nodiscard]] DefaultVersions read_runtime_defaults(const core::AppConfig& settings);

class RuntimeDefaults {
public:
    explicit RuntimeDefaults(ConfigStore& config);

    // The defaults as stored; the store's refusals.
    [[nodiscard]] base::Result<DefaultVersions> defaults();

    // Sets the runtime's default version, or clears it without a version; the defaults after.
    // `bad_params` for another runtime or a text that isn't a version, checked before the file is read.
    [[nodiscard]] base::Result<DefaultVersions> set(std::string_view runtime,
                                                    const std::optional<std::string>& version);

    // Who uses each of the installed runtimes. The lock is held only while the settings are read:
    // the project files are loaded after.
    [[nodiscard]] base::Result<InstalledRuntimeUsers> users(const std::vector<core::InstalledRuntime>& installed);

private:
    ConfigStore& config_;  // the settings file; outlives this object
};

}  // namespace zephrakon::service
