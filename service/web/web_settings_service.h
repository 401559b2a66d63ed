#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/result/result.h"
#include "core/settings/app_config.h"
#include "platform/net/tcp_listeners.h"
#include "service/web/certs/ca_description.h"
#include "service/web/config_change.h"
#include "service/web/web_ports.h"
#include "service/web/web_settings.h"

// The web.settings.get and web.settings.set requests: the web ports and HTTPS switches of
// config.json, read and changed under the project registry's lock, with the ports the settings
// ask for tested for other programs. Keeps no state; any connection thread.
namespace zephrakon::service {

using platform::PortOwner;

// What the web settings reach outside themselves; the wiring implements it over the web front,
// the certificates, the port probes and the project registry.
class WebSettingsHooks {
public:
    virtual ~WebSettingsHooks() = default;

    // What nginx serves on; none while stopped.
    [[nodiscard]] virtual std::optional<WebPorts> current_ports() = 0;
    // The web front's reload.
    virtual void reload() = 0;
    // The authority's status.
    [[nodiscard]] virtual base::Result<std::optional<CaDescription>> certificate_status() = 0;
    // Whether nothing listens on the loopback port.
    [[nodiscard]] virtual bool port_is_free(std::uint16_t port) = 0;
    // Whether this user may not bind the port at all (a port kept for privileged programs).
    [[nodiscard]] virtual bool port_needs_privilege(std::uint16_t port) = 0;
    // Who listens on the port; none when that can't be found.
    [[nodiscard]] virtual std::optional<PortOwner> find_port_owner(std::uint16_t port) = 0;
    // The project registry's read and read-change-save of config.json (the registry lock is held
    // only inside these; never while the web front's lock is taken).
    [[nodiscard]] virtual base::Result<core::AppConfig> read_config() = 0;
    [[nodiscard]] virtual base::Result<core::AppConfig> edit_config(const ConfigChange& change) = 0;
};

// A port the settings ask for that another program holds or this user may not bind.
struct TakenPort {
    std::uint16_t port = 0;
    std::optional<PortOwner> owner;  // none when it can't be found
    bool privileged = false;         // no owner found, and this user may not bind the port anyway
};

// The answer of both requests.
struct WebSettingsView {
    WebSettings settings;
    std::optional<WebPorts> in_use;  // what nginx serves on; none while stopped
    std::vector<TakenPort> taken;    // only when the asked pair was tested
    base::Result<std::optional<CaDescription>> certificate_authority = std::optional<CaDescription>();
};

class WebSettingsService {
public:
    // `hooks` is not null.
    explicit WebSettingsService(std::unique_ptr<WebSettingsHooks> hooks);

    // web.settings.get; `config_unreadable` when config.json or its "web" object can't be used.
    [[nodiscard]] base::Result<WebSettingsView> read_web_settings() const;
    // web.settings.set with the changes read_web_changes read; `bad_params` when the custom pair
    // they make doesn't hold, nothing saved then.
    [[nodiscard]] base::Result<WebSettingsView> set(const WebSettingsChanges& changes);
    // The answer of both requests; with `test_ports` the asked pair is tested for other programs.
    [[nodiscard]] WebSettingsView describe(const WebSettings& settings, bool test_ports) const;

private:
    std::unique_ptr<WebSettingsHooks> hooks_;
};

}  // namespace zephrakon::service
