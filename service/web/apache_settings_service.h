#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "core/apache/apache_modules.h"
#include "core/apache/apache_settings.h"
#include "core/settings/app_config.h"
#include "service/web/apache_backend.h"
#include "service/web/apache_changes.h"
#include "service/web/config_change.h"
#include "service/web/web_status.h"

// The apache.get, apache.set, apache.custom_conf and apache.final_conf requests: the Apache
// version and module switches of config.json (read and changed under the project registry's
// lock), the user's custom.conf and the configuration in force. Keeps no state of its own;
// everything about the running backend comes from the web front through the hooks. Any
// connection thread.
namespace zephrakon::service {

// What the Apache settings reach outside themselves; the wiring implements it over the web front
// and the project registry.
class ApacheSettingsHooks {
public:
    virtual ~ApacheSettingsHooks() = default;

    // The web front's reload.
    virtual void reload() = 0;
    // The web status's Apache part; none without a backend.
    [[nodiscard]] virtual std::optional<ApacheStatus> apache_status() = 0;
    // The web status's sites, by project name.
    [[nodiscard]] virtual std::map<std::string, WebSiteStatus> sites_status() = 0;
    // The httpd.conf in force.
    [[nodiscard]] virtual base::Result<std::string> final_config() = 0;
    // The project registry's read and read-change-save of config.json (the registry lock is held
    // only inside these, never while a hook above runs).
    [[nodiscard]] virtual base::Result<core::AppConfig> read_config() = 0;
    [[nodiscard]] virtual base::Result<core::AppConfig> edit_config(const ConfigChange& change) = 0;
};

// One module of the Apache in use as apache.get shows it.
struct ApacheModuleView {
    std::string name;
    bool on = false;  // loaded: switched on, on by default or needed
    core::ApacheModuleKind kind = core::ApacheModuleKind::optional;
    std::string why;                     // the reason key of a needed or off module; empty otherwise
    std::vector<std::string> needs;      // its dependencies
    std::vector<std::string> needed_by;  // the loaded modules that pull it in
};

// The answer of apache.get and apache.set.
struct ApacheSettingsView {
    std::optional<std::string> version;  // the Apache in use; none when none is installed
    std::optional<std::string> chosen;   // the version the settings ask for
    std::vector<std::string> versions;   // the installed ones, newest first
    std::vector<ApacheModuleView> modules;
    std::filesystem::path custom_conf;
    bool custom_conf_exists = false;
    std::vector<std::string> custom_problems;  // what custom.conf's check found
    std::vector<std::string> used_by;          // the projects Apache serves
    bool running = false;
    std::string refused;                // why the user's choices aren't in force; empty when they are
    std::vector<std::string> problems;  // what of the settings can't be followed
    std::optional<bool> restarting;     // apache.set's only: the backend restarts for the change
};

class ApacheSettingsService {
public:
    // `hooks` is not null.
    ApacheSettingsService(std::filesystem::path data_folder, std::unique_ptr<ApacheSettingsHooks> hooks);

    // apache.get; `config_unreadable` when config.json can't be read.
    [[nodiscard]] base::Result<ApacheSettingsView> get() const;
    // The answer of apache.get for these settings; never refuses.
    [[nodiscard]] ApacheSettingsView describe(const core::AppConfig& config) const;
    // apache.set with the changes read_apache_changes read; `not_installed` for the first version or
    // module asked for that the Apache in use doesn't have, nothing saved then. The answer adds
    // `restarting`.
    [[nodiscard]] base::Result<ApacheSettingsView> set(const ApacheSettingsChanges& changes);
    // apache.custom_conf: custom.conf's path, made first when missing; `folder_unwritable`.
    [[nodiscard]] base::Result<std::filesystem::path> custom_conf() const;
    // apache.final_conf: final-httpd.conf written afresh (read-only); `not_installed` without a
    // configuration, `folder_unwritable` when it can't be written.
    [[nodiscard]] base::Result<std::filesystem::path> final_conf() const;

private:
    // describe over the installs already listed.
    [[nodiscard]] ApacheSettingsView describe(const core::AppConfig& config,
                                              const std::vector<core::InstalledRuntime>& installed) const;
    // The change of apache.set on the configuration: whether the settings changed, or the refusal.
    [[nodiscard]] base::Result<bool> apply_changes(core::AppConfig& config, const ApacheSettingsChanges& changes,
                                                   const std::vector<core::InstalledRuntime>& installed) const;

    std::filesystem::path data_folder_;
    std::unique_ptr<ApacheSettingsHooks> hooks_;
};

}  // namespace zephrakon::service
