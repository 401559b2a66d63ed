#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/apache/apache_settings.h"
#include "core/result/result.h"
#include "core/settings/app_config.h"
#include "service/web/config_change.h"

// The apache.get, apache.set, apache.custom_conf and apache.final_conf requests: the Apache
// version and module switches of config.json (read and changed under the project registry's
// lock), the user's custom.conf and the configuration in force. Keeps no state of its own;
// everything about the running backend comes from the web front through the hooks. Any
// connection thread.
namespace zephrakon::service {
using namespace core;

struct ApacheSettingsHooks {
    std::function<void()> reload;                       // the web front's reload
    std::function<nlohmann::json()> apache_status;      // the web status's "apache" member, or null
    std::function<nlohmann::json()> sites_status;       // the web status's "sites" member
    std::function<Result<std::string>()> final_config;  // the httpd.conf in force
    // The project registry's read and read-change-save of config.json (the registry lock is held
    // only inside these, never while a hook above runs).
    std::function<Result<AppConfig>()> read_config;
    std::function<Result<AppConfig>(const ConfigChange&)> edit_config;
};

class ApacheSettingsService {
public:
    ApacheSettingsService(std::filesystem::path data_folder, ApacheSettingsHooks hooks);

    // apache.get; `config_unreadable` when config.json can't be read.
    [[nodiscard]] Result<nlohmann::json> get() const;
    // The answer of apache.get for these settings; never refuses.
    [[nodiscard]] nlohmann::json describe(const AppConfig& config) const;
    // apache.set; `bad_params` or `not_installed` with the first fault of the changes, nothing
    // saved then. The answer adds "restarting".
    [[nodiscard]] Result<nlohmann::json> set(const nlohmann::json& changes);
    // apache.custom_conf: custom.conf's path, made first when missing; `folder_unwritable`.
    [[nodiscard]] Result<std::filesystem::path> custom_conf() const;
    // apache.final_conf: final-httpd.conf written afresh (read-only); `not_installed` without a
    // configuration, `folder_unwritable` when it can't be written.
    [[nodiscard]] Result<std::filesystem::path> final_conf() const;

private:
    // The change of apache.set on the configuration: whether the settings changed, or the refusal.
    [[nodiscard]] Result<bool> apply_changes(AppConfig& config, const nlohmann::json& changes,
                                             const std::vector<InstalledRuntime>& installed) const;

    std::filesystem::path data_folder_;
    ApacheSettingsHooks hooks_;
};

}  // namespace zephrakon::service
