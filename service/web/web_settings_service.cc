#include "service/web/web_settings_service.h"

#include "core/protocol/keys.h"
#include "core/protocol/registry_codes.h"
#include "platform/net/port_probe.h"
#include "service/web/web_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

nlohmann::json optional_port(const std::optional<std::uint16_t>& port)
{
    return port ? nlohmann::json(*port) : nlohmann::json(nullptr);
}

}  // namespace

WebSettingsService::WebSettingsService(WebSettingsHooks hooks)
    : hooks_(std::move(hooks))
{
    if (!hooks_.port_check)
        hooks_.port_check = [](std::uint16_t port) { return platform::port_is_free(port); };
    if (!hooks_.find_port_owner)
        hooks_.find_port_owner = [](std::uint16_t port) { return platform::port_owner(port); };
}

nlohmann::json WebSettingsService::describe(const WebSettings& settings, bool test_ports) const
{
    nlohmann::json answer = nlohmann::json::object();
    answer[keys::Ports] = ports_mode_text(settings.ports);
    answer[keys::HttpPort] = optional_port(settings.http_port);
    answer[keys::HttpsPort] = optional_port(settings.https_port);
    answer[keys::Https] = settings.https;
    answer[keys::SharedHttps] = settings.shared_https;
    const std::optional<WebPorts> in_use = hooks_.current_ports ? hooks_.current_ports() : std::nullopt;
    if (in_use) {
        answer[keys::InUse] = {{keys::Http, in_use->http_port}, {keys::Https, in_use->https_port}};
    } else {
        answer[keys::InUse] = nullptr;
    }
    nlohmann::json taken = nlohmann::json::array();
    if (test_ports) {
        const WebPorts asked = requested_web_ports(settings).value_or(WebPorts{80, 443, false});
        for (const std::uint16_t port : {asked.http_port, asked.https_port}) {
            if (in_use && (port == in_use->http_port || port == in_use->https_port))
                continue;
            if (hooks_.port_check(port))
                continue;
            nlohmann::json entry = {{keys::Port, port}};
            if (const std::optional<PortOwner> owner = hooks_.find_port_owner(port)) {
                entry[keys::Pid] = owner->pid;
                if (!owner->program.empty())
                    entry[keys::Program] = owner->program;
            }
            taken.push_back(std::move(entry));
        }
    }
    answer[keys::Taken] = std::move(taken);
    answer[keys::Ca] = hooks_.certificate_status ? hooks_.certificate_status() : nlohmann::json(nullptr);
    return answer;
}

Result<nlohmann::json> WebSettingsService::read_web_settings() const
{
    const Result<AppConfig> config = hooks_.read_config();
    if (!config)
        return config.refusal();
    const Result<WebSettings> settings = web_settings_from_config(*config);
    if (!settings)
        return refused(protocol::codes::ConfigUnreadable,
                       "Zephrakon's web settings in config.json can't be used: " + settings.error());
    return describe(*settings, true);
}

Result<nlohmann::json> WebSettingsService::set(const nlohmann::json& changes)
{
    WebSettings old_settings;
    WebSettings new_settings;
    const auto change = [&](AppConfig& config) -> Result<void> {
        // A "web" object that can't be used is replaced rather than refused.
        Result<WebSettings> found = web_settings_from_config(config);
        old_settings = found ? *found : WebSettings{};
        new_settings = old_settings;
        if (auto applied = apply_web_changes(new_settings, changes); !applied)
            return refused(protocol::codes::BadParams, applied.error());
        write_web_settings(config, new_settings);
        return succeeded();
    };
    if (const Result<AppConfig> saved = hooks_.edit_config(change); !saved)
        return saved.refusal();
    if (hooks_.reload)
        hooks_.reload();
    const bool test_ports = old_settings.ports != new_settings.ports ||
        requested_web_ports(old_settings) != requested_web_ports(new_settings);
    return describe(new_settings, test_ports);
}

}  // namespace zephrakon::service
