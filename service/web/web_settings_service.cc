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

std::optional<nlohmann::json> WebSettingsService::read_web_settings(Refusal& refusal) const
{
    const std::optional<AppConfig> config = hooks_.read_config(refusal);
    if (!config)
        return std::nullopt;
    std::string error;
    const std::optional<WebSettings> settings = web_settings_from_config(*config, error);
    if (!settings) {
        refusal = {std::string(protocol::codes::ConfigUnreadable),
                   "Zephrakon's web settings in config.json can't be used: " + error};
        return std::nullopt;
    }
    return describe(*settings, true);
}

std::optional<nlohmann::json> WebSettingsService::set(const nlohmann::json& changes, Refusal& refusal)
{
    WebSettings old_settings;
    WebSettings new_settings;
    const auto change = [&](AppConfig& config, Refusal& change_refusal) {
        std::string error;
        // A "web" object that can't be used is replaced rather than refused.
        old_settings = web_settings_from_config(config, error).value_or(WebSettings{});
        new_settings = old_settings;
        if (!apply_web_changes(new_settings, changes, error)) {
            change_refusal = {std::string(protocol::codes::BadParams), error};
            return false;
        }
        write_web_settings(config, new_settings);
        return true;
    };
    if (!hooks_.edit_config(change, refusal))
        return std::nullopt;
    if (hooks_.reload)
        hooks_.reload();
    const bool test_ports = old_settings.ports != new_settings.ports ||
        requested_web_ports(old_settings) != requested_web_ports(new_settings);
    return describe(new_settings, test_ports);
}

}  // namespace zephrakon::service
