#include "service/host/wiring/web_site_plan.h"

#include <algorithm>

#include "core/apache/apache_conf.h"
#include "core/names/site_names.h"
#include "core/php/php_custom_ini.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/data_folder.h"
#include "service/projects/plan_ports.h"
#include "service/projects/project_loader.h"
#include "service/projects/site_planner.h"
#include "service/web/web_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

std::optional<WebSiteEntry> web_entry(const SiteEntry& entry)
{
    WebSiteEntry web;
    web.name = entry.name;
    web.served_folder = entry.served_folder;
    switch (entry.state) {
    case SiteState::off:
        return std::nullopt;
    case SiteState::ready:
        web.state = WebSiteState::served;
        break;
    case SiteState::needs_download:
        web.state = WebSiteState::needs_download;
        break;
    case SiteState::problem:
        web.state = WebSiteState::problem;
        break;
    }
    web.missing = entry.missing;
    web.problem = entry.problem;
    web.pool = entry.pool;
    web.app = entry.app;
    web.apache = entry.apache;
    web.static_files = entry.static_files;
    return web;
}

bool keeps_running(const AppConfig& config, const std::string& name)
{
    const auto project = std::find_if(config.projects.begin(), config.projects.end(),
                                      [&name](const Project& one) { return one.name == name; });
    return project != config.projects.end() && project->keep_running;
}

// The Apache backend is one more app, last, so that it gets a front port with the others; the web
// front gives it its configuration.
void add_apache_backend(SitePlan& plan, const AppConfig& config, const std::filesystem::path& data_folder)
{
    AppSpec backend;
    bool used = false;
    for (const SiteEntry& entry : plan.entries) {
        if (entry.state != SiteState::ready || !entry.apache)
            continue;
        used = true;
        backend.keep_running = backend.keep_running || keeps_running(config, entry.name);
    }
    used = used || (plan.shared && plan.shared->state == SiteState::ready && plan.shared->apache);
    if (!used || plan.apache_folder.empty())
        return;
    backend.name = ApacheAppName;
    backend.kind = AppKind::apache;
    backend.folder = apache_folder(web_dir(data_folder));
    backend.runtime_version = plan.apache_version;
    backend.runtime_folder = plan.apache_folder;
    plan.apps.push_back(std::move(backend));
}

}  // namespace

WebSitePlan web_site_plan(const std::filesystem::path& data_folder, const std::vector<InstalledRuntime>& installed,
                          const WebPlanInputs& inputs, PhpFileCache* php_files)
{
    SitePlan plan = plan_site_entries(
        inputs.config, load_project_folder, installed,
        [&data_folder](const std::string& series) { return read_custom_ini(data_folder, series); },
        php_files != nullptr ? php_files->as_check() : PhpFileCheck());

    add_apache_backend(plan, inputs.config, data_folder);
    WebSitePlan web;
    const std::size_t workers = static_cast<std::size_t>(inputs.php_workers < 1 ? 1 : inputs.php_workers);
    // All of a pool's workers accept on one port, as php-fpm's children share one socket: a free
    // worker takes the next request, and a worker forking its child anew holds nobody up.
    for (PlanPool& pool : plan.pools)
        pool.workers = workers;
    if (!assign_pool_ports(plan, inputs.pool_ports, inputs.port_check, 1, inputs.first_pool_port))
        web.ports_fault = PlanPortsFault::pools;
    else if (!assign_app_ports(plan, inputs.app_ports, inputs.port_check, inputs.first_app_port))
        web.ports_fault = PlanPortsFault::apps;

    for (const SiteEntry& entry : plan.entries) {
        if (std::optional<WebSiteEntry> served = web_entry(entry))
            web.entries.push_back(std::move(*served));
    }
    if (plan.shared)
        web.shared = web_entry(*plan.shared);
    if (plan.phpmyadmin)
        web.phpmyadmin = web_entry(*plan.phpmyadmin);
    web.phpmyadmin_version = plan.phpmyadmin_version;
    web.pools = std::move(plan.pools);
    web.apps = std::move(plan.apps);
    return web;
}

}  // namespace zephrakon::service
