/*
 * Builds one status record out of the web front's current state. Pool and app states are collected
 * first, because each site's own state is then looked up in them; the nginx and Apache parts
 * follow.
 */
#include "service/web/web_status.h"

#include "core/names/site_names.h"
#include "core/system/steady_clock.h"
#include "service/web/web_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

// Later steps override earlier ones: a static site sets `run` over an app's state, and a pool sets
// it over both. A site with none of the three leaves `run` none.
WebSiteStatus site_status(const ServedSite& site, const WebPools* pools,
                          const std::map<std::string, AppRunStatus>& apps)
{
    WebSiteStatus status;
    status.address = site.url;
    if (site.has_app) {
        status.app = site.app_kind;
        // Stands when no runner is listed for the app.
        status.run = "sleeping";
        const auto runner = apps.find(site.app);
        if (runner != apps.end()) {
            status.run = runner->second.state;
            status.error = runner->second.error;
            status.command = runner->second.command;
        }
    }
    if (site.is_static)
        status.run = "running";
    if (site.pool) {
        status.pool = *site.pool;
        // Without pools, or when they have no state for this name, the site counts as sleeping.
        status.run = pools ? pools->state_name(*site.pool).value_or("sleeping") : "sleeping";
    }
    status.state = site.state;
    status.missing = site.missing;
    status.problem = site.problem;
    return status;
}

}  // namespace

// Takes no lock itself although it reads shared members, so the caller must already hold the one
// that guards them.
WebStatus WebService::status_locked()
{
    WebStatus status;
    if (pools_)
        status.pools = pools_->status(steady_now_ns());
    if (apps_)
        status.apps = apps_->status();
    for (const auto& [name, site] : sites_) {
        WebSiteStatus site_answer = site_status(site, pools_.get(), status.apps);
        // The two reserved names go to members of their own and never into `sites`, which keeps
        // that map to projects.
        if (name == SharedSiteName) {
            status.shared = std::move(site_answer);
        } else if (name == PhpMyAdminSiteName) {
            site_answer.version = site.version;
            site_answer.name_taken = site.name_taken;
            status.phpmyadmin = std::move(site_answer);
        } else {
            status.sites.emplace(name, std::move(site_answer));
        }
    }
    status.nginx.running = front_.process != nullptr;
    status.nginx.version = applied_.nginx_version;
    status.nginx.tls = applied_.tls_on;
    status.nginx.https_off = applied_.https_off;
    if (front_.process)
        status.nginx.pid = front_.process->pid();
    status.nginx.ports = applied_.serving_ports;
    // Taken ports are reported only along with the ports nginx serves on.
    if (applied_.serving_ports)
        status.nginx.ports_taken = applied_.taken_ports;
    status.nginx.error = front_.error;
    const auto backend = status.apps.find(std::string(ApacheAppName));
    // Apache is reported when any one of three things holds: its runner is listed, a configuration
    // is in force, or it is blocked. It counts as running only when the listed runner's state is
    // exactly "running".
    if (backend != status.apps.end() || !apache_.conf_in_force().empty() || apache_.blocked()) {
        const bool running = backend != status.apps.end() && backend->second.state == "running";
        status.apache = apache_.status(running);
    }
    status.idle_seconds = options_.idle_seconds;
    status.error = problems_.text();
    return status;
}

}  // namespace zephrakon::service
