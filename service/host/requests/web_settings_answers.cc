/*
 * Builds the JSON answer for the web settings from a view that joins the saved settings, the ports
 * in use, the ports found taken and the certificate authority's status.
 */
#include "service/host/requests/web_settings_answers.h"

#include "core/protocol/keys.h"
#include "core/protocol/port_words.h"
#include "service/host/requests/ca_answers.h"
#include "service/host/requests/json_or_null.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

nlohmann::json taken_json(const TakenPort& taken)
{
    // Port 80 held by process 412 with a known program "nginx" gives {"port": 80, "pid": 412,
    // "program": "nginx"}; with no owner found it is {"port": 80}, plus a reason when the port is
    // privileged.
    nlohmann::json entry = {{keys::Port, taken.port}};
    if (taken.owner) {
        entry[keys::Pid] = taken.owner->pid;
        if (!taken.owner->program.empty())
            entry[keys::Program] = taken.owner->program;
    }
    if (taken.privileged)
        entry[keys::Reason] = protocol::words::PortPrivileged;
    return entry;
}

}  // namespace

nlohmann::json web_settings_json(const WebSettingsView& view)
{
    nlohmann::json answer = nlohmann::json::object();
    answer[keys::Ports] = ports_mode_text(view.settings.ports);
    // The saved ports may be unset and are then null; in_use below is a separate value, what is in
    // use now.
    answer[keys::HttpPort] = json_or_null(view.settings.http_port);
    answer[keys::HttpsPort] = json_or_null(view.settings.https_port);
    answer[keys::Https] = view.settings.https;
    answer[keys::SharedHttps] = view.settings.shared_https;
    answer[keys::InUse] = json_or_null(view.in_use, [](const WebPorts& ports) {
        return nlohmann::json{{keys::Http, ports.http_port}, {keys::Https, ports.https_port}};
    });
    // Made as an array up front, so no taken ports answers [] and not null.
    nlohmann::json taken = nlohmann::json::array();
    for (const TakenPort& port : view.taken)
        taken.push_back(taken_json(port));
    answer[keys::Taken] = std::move(taken);
    answer[keys::Ca] = ca_status_json(view.certificate_authority);
    return answer;
}

}  // namespace zephrakon::service
