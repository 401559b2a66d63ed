#include "service/host/requests/web_settings_answers.h"

#include "core/protocol/keys.h"
#include "service/host/requests/ca_answers.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

nlohmann::json optional_port(const std::optional<std::uint16_t>& port)
{
    return port ? nlohmann::json(*port) : nlohmann::json(nullptr);
}

nlohmann::json taken_json(const TakenPort& taken)
{
    nlohmann::json entry = {{keys::Port, taken.port}};
    if (taken.owner) {
        entry[keys::Pid] = taken.owner->pid;
        if (!taken.owner->program.empty())
            entry[keys::Program] = taken.owner->program;
    }
    return entry;
}

}  // namespace

nlohmann::json web_settings_json(const WebSettingsView& view)
{
    nlohmann::json answer = nlohmann::json::object();
    answer[keys::Ports] = ports_mode_text(view.settings.ports);
    answer[keys::HttpPort] = optional_port(view.settings.http_port);
    answer[keys::HttpsPort] = optional_port(view.settings.https_port);
    answer[keys::Https] = view.settings.https;
    answer[keys::SharedHttps] = view.settings.shared_https;
    if (view.in_use) {
        answer[keys::InUse] = {{keys::Http, view.in_use->http_port}, {keys::Https, view.in_use->https_port}};
    } else {
        answer[keys::InUse] = nullptr;
    }
    nlohmann::json taken = nlohmann::json::array();
    for (const TakenPort& port : view.taken)
        taken.push_back(taken_json(port));
    answer[keys::Taken] = std::move(taken);
    answer[keys::Ca] = ca_status_json(view.certificate_authority);
    return answer;
}

}  // namespace zephrakon::service
