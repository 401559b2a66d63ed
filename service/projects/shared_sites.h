#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "service/projects/config_store.h"
#include "service/projects/shared_settings.h"

// shared.get and shared.set: the shared sites' settings (config.json's `shared`) read and changed
// under the registry lock.
namespace zephrakon::service {

// A change of the shared sites' settings, each value already checked; what is absent stays.
struct SharedSitesChanges {
    std::optional<bool> on;
    std::optional<std::optional<std::filesystem::path>> dir;  // an empty one: the default folder
    std::optional<std::optional<std::string>> php;            // an empty one: the newest installed
    std::optional<core::WebServer> web;
    std::optional<std::optional<core::DatabaseChoice>> database;  // an empty one: none
};

class SharedSites {
public:
    explicit SharedSites(ConfigStore& config);

    // shared.get's answer; the folder list only `with_folders`. `config_unreadable`.
    [[nodiscard]] base::Result<SharedSitesView> settings(bool with_folders);

    // The change of shared.set answered from what was saved. `bad_params` for a www folder that
    // is or holds the data folder, `folder_unwritable` for a default www folder that can't be
    // made, or the store's refusals.
    [[nodiscard]] base::Result<SharedSitesView> change(const SharedSitesChanges& changes, bool with_folders);

private:
    ConfigStore& config_;  // the settings file; outlives this object
};

}  // namespace zephrakon::service
