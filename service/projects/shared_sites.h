#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "core/service_refusal.h"
#include "service/projects/config_store.h"
#include "service/projects/shared_settings.h"

// shared.get and shared.set: the shared sites' settings (config.json's `shared`) read and changed
// under the registry lock.
namespace zephrakon::service {
using namespace core;

class SharedSites {
public:
    explicit SharedSites(ConfigStore& config);

    // shared.get's answer; the folder list only `with_folders`. `config_unreadable`.
    [[nodiscard]] std::optional<SharedSitesView> settings(ServiceRefusal& refusal, bool with_folders);

    // The change of shared.set answered from what was saved. `changes` are the request's own
    // params, read in place: their "folders" member is the answer's flag, not a setting.
    // `bad_params` with the first fault in name order, `folder_unwritable` for a www folder that
    // can't be made, or the store's refusals.
    [[nodiscard]] std::optional<SharedSitesView> change(const nlohmann::json& changes, ServiceRefusal& refusal,
                                                        bool with_folders);

private:
    ConfigStore& config_;  // the settings file; outlives this object
};

}  // namespace zephrakon::service
