#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/result/result.h"
#include "core/settings/app_config.h"
#include "platform/net/tcp_listeners.h"
#include "service/web/config_change.h"
#include "service/web/web_ports.h"

// The web.settings.get and web.settings.set requests: the web ports and HTTPS switches of
// config.json, read and changed under the project registry's lock, with the ports the settings
// ask for tested for other programs. Keeps no state; any connection thread.
namespace zephrakon::service {
using namespace core;

using platform::PortOwner;

struct WebSettingsHooks {
    std::function<std::optional<WebPorts>()> current_ports;                  // what nginx serves on; none while stopped
    std::function<void()> reload;                                            // the web front's reload
    std::function<nlohmann::json()> certificate_status;                      // the authority's status object
    PortCheck port_check;                                                    // empty: port_is_free
    std::function<std::optional<PortOwner>(std::uint16_t)> find_port_owner;  // empty: port_owner
    // The project registry's read and read-change-save of config.json (the registry lock is held
    // only inside these; never while the web front's lock is taken).
    std::function<Result<AppConfig>()> read_config;
    std::function<Result<AppConfig>(const ConfigChange&)> edit_config;
};

class WebSettingsService {
public:
    explicit WebSettingsService(WebSettingsHooks hooks);

    // web.settings.get; `config_unreadable` when config.json or its "web" object can't be used.
    [[nodiscard]] Result<nlohmann::json> read_web_settings() const;
    // web.settings.set; `bad_params` with the first fault of the changes, nothing saved then.
    [[nodiscard]] Result<nlohmann::json> set(const nlohmann::json& changes);
    // The answer of both requests; with `test_ports` the asked pair is tested for other programs.
    [[nodiscard]] nlohmann::json describe(const WebSettings& settings, bool test_ports) const;

private:
    WebSettingsHooks hooks_;
};

}  // namespace zephrakon::service
