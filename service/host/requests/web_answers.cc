/*
 * Builds the JSON answers for the web front's status. web_status_json joins the parts, using this
 * file's builders for nginx and the sites and other builders for the pools, the apps and Apache.
 * Members with nothing to say are mostly left out, so their absence carries meaning for a client.
 * The functions read the record they are given and keep no state between calls.
 */
#include "service/host/requests/web_answers.h"

#include "core/protocol/keys.h"
#include "service/host/requests/backend_answers.h"
#include "service/host/requests/json_or_null.h"

namespace zephrakon::service {

namespace {

namespace keys = core::protocol::keys;

nlohmann::json nginx_json(const NginxStatus& nginx)
{
    nlohmann::json object = nlohmann::json::object();
    object[keys::Running] = nginx.running;
    object[keys::Version] = nginx.version;
    object[keys::Tls] = nginx.tls;
    // Written just when true: a missing member means https isn't reported as off.
    if (nginx.https_off)
        object[keys::HttpsOff] = true;
    if (nginx.pid)
        object[keys::Pid] = *nginx.pid;
    // Ports that were taken are answered beside the ports in use, so without the latter
    // ports_taken is left out even if it has entries.
    if (nginx.ports) {
        object[keys::HttpPort] = nginx.ports->http_port;
        object[keys::HttpsPort] = nginx.ports->https_port;
        if (!nginx.ports_taken.empty())
            object[keys::PortsTaken] = nginx.ports_taken;
    }
    if (!nginx.error.empty())
        object[keys::Error] = nginx.error;
    return object;
}

// Meant for states other than served, which web_site_json leaves out before calling. A state added
// to the enum reads as "problem" until it gets its own text here.
std::string_view state_text(WebSiteState state)
{
    return state == WebSiteState::needs_download ? "needs_download" : "problem";
}

}  // namespace

nlohmann::json web_site_json(const WebSiteStatus& site)
{
    // Starts as an object because a default JSON value is null: a served site with no other fields
    // answers {}, which stays distinct from the null for no site.
    nlohmann::json object = nlohmann::json::object();
    if (!site.address.empty())
        object[keys::Address] = site.address;
    if (site.app)
        object[keys::App] = *site.app;
    if (site.run)
        object[keys::Run] = *site.run;
    if (!site.error.empty())
        object[keys::Error] = site.error;
    if (!site.command.empty())
        object[keys::Command] = site.command;
    if (site.pool)
        object[keys::Pool] = *site.pool;
    // No state in the answer means the site is served.
    if (site.state != WebSiteState::served)
        object[keys::State] = state_text(site.state);
    if (!site.missing.empty())
        object[keys::Missing] = site.missing;
    if (!site.problem.empty())
        object[keys::Problem] = site.problem;
    if (site.version)
        object[keys::Version] = *site.version;
    if (site.name_taken)
        object[keys::NameTaken] = true;
    return object;
}

nlohmann::json web_site_json(const std::optional<WebSiteStatus>& site)
{
    // The lambda settles which overload is meant, as the bare name would be ambiguous. Its
    // argument is a WebSiteStatus, which matches the plain overload exactly, so this function
    // doesn't call itself.
    return json_or_null(site, [](const WebSiteStatus& found) { return web_site_json(found); });
}

nlohmann::json web_sites_json(const std::map<std::string, WebSiteStatus>& sites)
{
    // Without sites the answer is {} and not null.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, site] : sites)
        object[name] = web_site_json(site);
    return object;
}

nlohmann::json web_status_json(const WebStatus& status)
{
    nlohmann::json answer = nlohmann::json::object();
    answer[keys::Pools] = php_pools_json(status.pools);
    answer[keys::Apps] = app_runs_json(status.apps);
    answer[keys::Nginx] = nginx_json(status.nginx);
    answer[keys::Apache] = apache_status_json(status.apache);
    answer[keys::Sites] = web_sites_json(status.sites);
    answer[keys::Shared] = web_site_json(status.shared);
    answer[keys::PhpMyAdmin] = web_site_json(status.phpmyadmin);
    answer[keys::IdleAfterS] = status.idle_seconds;
    if (!status.error.empty())
        answer[keys::Error] = status.error;
    return answer;
}

}  // namespace zephrakon::service
