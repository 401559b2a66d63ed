/*
 * Turns the web plan into two matching results: a status for each published site, and the input
 * from which nginx's configuration is written. Each publishing function checks its failures first
 * and returns a problem or a missing download before it touches the nginx input, so a site that
 * can't be served gets a status but no server. Projects are handled before the shared sites, whose
 * list of reserved names depends on which projects made it. Addresses are filled in by a separate
 * step on the finished statuses, which needs has_server and https to be set.
 */
#include "service/web/site_publication.h"

#include <set>

#include "core/names/site_names.h"
#include "core/projects/project_list.h"
#include "core/settings/data_folder.h"
#include "service/web/nginx_conf.h"
#include "service/web/web_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

ServedSite needs_download(std::vector<std::string> missing)
{
    ServedSite site;
    site.state = WebSiteState::needs_download;
    site.missing = std::move(missing);
    return site;
}

ServedSite with_problem(std::string problem)
{
    ServedSite site;
    site.state = WebSiteState::problem;
    site.problem = std::move(problem);
    return site;
}

// A pool without a log gives an empty path, which the nginx input reads as "none".
std::filesystem::path pool_log(const PublicationInputs& inputs, const std::string& pool)
{
    const auto found = inputs.pool_logs.find(pool);
    return found != inputs.pool_logs.end() ? found->second : std::filesystem::path();
}

// An empty string stands for "no failure" here and in the callers, which chain such lookups and
// stop at the first text.
std::string failure_of(const std::map<std::string, std::string>& failures, const std::string& name)
{
    const auto found = failures.find(name);
    return found != failures.end() ? found->second : std::string();
}

std::string app_kind_name(AppKind kind)
{
    switch (kind) {
    case AppKind::python:
        return "python";
    case AppKind::apache:
        return "apache";
    case AppKind::node:
        break;
    }
    // Node leaves the switch by its break, so it shares this return with a value outside the
    // listed kinds.
    return "node";
}

// A served project: through its app, its pool, or as plain files.
const WebPlanApp* apache_app(const WebSitePlan& plan)
{
    // The result points into the plan's own list, so it is valid only as long as the plan is
    // unchanged.
    for (const WebPlanApp& app : plan.apps) {
        if (app.name == ApacheAppName)
            return &app;
    }
    return nullptr;
}

// Why the sites that use Apache can't be served through it; empty when they can.
std::string apache_error(const PublicationInputs& inputs, const std::string& pool_failure)
{
    // The first cause found wins: Apache's general failure, then its app's, then that of the pool
    // the caller passed in, and last a plan that holds no Apache app. Callers rely on that last
    // case, as they use the app without a null check or further error once this returns empty.
    std::string error = inputs.apache_failure;
    if (error.empty())
        error = failure_of(inputs.app_failures, std::string(ApacheAppName));
    if (error.empty())
        error = pool_failure;
    if (error.empty() && apache_app(inputs.plan) == nullptr)
        error = ApacheCantBeSetUp;
    return error;
}

ServedSite publish_project(const PublicationInputs& inputs, const WebSiteEntry& entry,
                           std::vector<NginxSite>& nginx_sites)
{
    if (!inputs.nginx_installed)
        return needs_download({"nginx"});
    const WebSitePlan& plan = inputs.plan;
    // Stays null for an Apache site without PHP, which then has no pool failure to report and gets
    // neither idle log nor PHP limits.
    const WebPlanPool* apache_pool = entry.apache && entry.pool ? &plan.pools[*entry.pool] : nullptr;
    if (entry.apache) {
        const std::string error =
            apache_error(inputs, apache_pool ? failure_of(inputs.pool_failures, apache_pool->name) : std::string());
        if (!error.empty())
            return with_problem(error);
    }
    // Sites that use Apache all share the plan's one Apache app, whatever their own app index
    // says; other sites use that index, or have no app.
    const WebPlanApp* app = entry.apache ? apache_app(plan) : entry.app ? &plan.apps[*entry.app] : nullptr;
    // For Apache this repeats a lookup apache_error has made; it matters for a project's own app.
    if (app != nullptr) {
        if (const std::string failure = failure_of(inputs.app_failures, app->name); !failure.empty())
            return with_problem(failure);
    }
    const auto certificate = inputs.certificates.find(entry.name);
    NginxSite nginx_site;
    nginx_site.name = entry.name;
    nginx_site.root = entry.served_folder;
    nginx_site.request_log = site_log_path(inputs.web_folder, entry.name);
    if (certificate != inputs.certificates.end())
        nginx_site.certificate = certificate->second;
    ServedSite site;
    // An app takes precedence over a pool. Behind Apache the pool's ports aren't passed on,
    // because nginx talks to the app's port, but the pool's log and limits still apply to the
    // site.
    if (app != nullptr) {
        nginx_site.app_port = app->port;
        if (apache_pool != nullptr) {
            nginx_site.idle_log = pool_log(inputs, apache_pool->name);
            nginx_site.php_limits = php_front_limits(apache_pool->settings);
        }
        site.has_app = true;
        site.app_kind = app_kind_name(app->kind);
        site.app = app->name;
    } else if (!entry.static_files && entry.pool) {
        const WebPlanPool& pool = plan.pools[*entry.pool];
        // Returning here drops the half-filled nginx_site, so nginx gets no server for a project
        // whose pool failed.
        if (const std::string failure = failure_of(inputs.pool_failures, pool.name); !failure.empty()) {
            return with_problem(failure);
        }
        nginx_site.pool_ports = pool.ports;
        nginx_site.idle_log = pool_log(inputs, pool.name);
        nginx_site.php_limits = php_front_limits(pool.settings);
        site.pool = pool.name;
    } else {
        // Reached for an entry marked as static files, even if it has a pool, and for one with
        // neither app nor pool.
        site.is_static = true;
    }
    site.has_server = true;
    // Read before nginx_site is moved into the list on the next line.
    site.https = nginx_site.certificate.has_value();
    nginx_sites.push_back(std::move(nginx_site));
    return site;
}

// The www folder at localhost and <folder>.localhost through its pool.
ServedSite publish_shared(const PublicationInputs& inputs, const WebSiteEntry& entry,
                          std::optional<NginxSharedSites>& shared)
{
    // The shared sites need a pool even when they go through Apache, so a missing or failed pool
    // is reported before Apache is looked at. That is why apache_error gets no pool failure below.
    const WebPlanPool* pool = entry.pool ? &inputs.plan.pools[*entry.pool] : nullptr;
    std::string error =
        pool == nullptr ? "the shared sites have no PHP pool" : failure_of(inputs.pool_failures, pool->name);
    if (entry.apache && error.empty())
        error = apache_error(inputs, {});
    if (!error.empty())
        return with_problem(error);
    NginxSharedSites nginx;
    nginx.www_folder = entry.served_folder;
    nginx.list_script = shared_sites_page_path(inputs.web_folder);
    nginx.pool_ports = pool->ports;
    nginx.idle_log = pool_log(inputs, pool->name);
    nginx.request_log = site_log_path(inputs.web_folder, std::string(SharedSiteName));
    if (inputs.localhost_certificate) {
        nginx.cert_file = inputs.localhost_certificate->first;
        nginx.key_file = inputs.localhost_certificate->second;
        nginx.tls = true;
    }
    ServedSite site;
    if (entry.apache) {
        const WebPlanApp* app = apache_app(inputs.plan);
        // Not null: apache_error has already refused a plan without an Apache app.
        nginx.apache_port = app->port;
        site.has_app = true;
        site.app_kind = app_kind_name(app->kind);
        site.app = app->name;
    } else {
        // The status names the pool only without Apache, though nginx gets the pool's ports in
        // both cases.
        site.pool = pool->name;
    }
    // Set only once nothing can fail any more; publish_sites takes a filled value to mean that the
    // shared sites are served.
    shared = std::move(nginx);
    site.has_server = true;
    site.https = inputs.localhost_certificate.has_value();
    return site;
}

// phpMyAdmin's folder at phpmyadmin.localhost through its own pool, with the sign-on script.
ServedSite publish_phpmyadmin(const PublicationInputs& inputs, const WebSiteEntry& entry,
                              std::optional<NginxPhpMyAdmin>& phpmyadmin)
{
    const WebPlanPool* pool = entry.pool ? &inputs.plan.pools[*entry.pool] : nullptr;
    std::string error = pool == nullptr ? "phpMyAdmin has no PHP pool" : failure_of(inputs.pool_failures, pool->name);
    if (error.empty())
        error = inputs.phpmyadmin_failure;
    if (!error.empty())
        return with_problem(error);
    // The values go by position, so their order must follow the struct's fields: root, sign-on
    // script, ports, idle log, certificate.
    NginxPhpMyAdmin nginx{entry.served_folder, inputs.signon_script, pool->ports, pool_log(inputs, pool->name),
                          std::nullopt};
    if (const auto certificate = inputs.certificates.find(std::string(PhpMyAdminSiteName));
        certificate != inputs.certificates.end())
        nginx.certificate = certificate->second;
    ServedSite site;
    site.pool = pool->name;
    site.has_server = true;
    site.https = nginx.certificate.has_value();
    phpmyadmin = std::move(nginx);
    return site;
}

// The shared sites or phpMyAdmin, after what their plan entry says of them.
ServedSite publish_special(const PublicationInputs& inputs, const WebSiteEntry& entry, bool is_phpmyadmin,
                           SitePublication& publication)
{
    ServedSite site;
    // What the plan says comes first: a problem or missing download there is passed on as it
    // stands, and a missing nginx is reported only for an entry the plan would serve.
    if (entry.state == WebSiteState::problem) {
        site = with_problem(entry.problem);
        if (is_phpmyadmin) {
            // Tells whether a registered project already has phpMyAdmin's name. One match is
            // enough, as |= keeps the flag set through the rest of the loop.
            for (const Project& project : inputs.projects)
                site.name_taken |= project.name == PhpMyAdminName;
        }
    } else if (entry.state == WebSiteState::needs_download) {
        site = needs_download(entry.missing);
    } else if (!inputs.nginx_installed) {
        site = needs_download({"nginx"});
    } else if (!is_phpmyadmin) {
        site = publish_shared(inputs, entry, publication.shared);
    } else {
        site = publish_phpmyadmin(inputs, entry, publication.phpmyadmin);
    }
    // Done last because each branch above replaces the whole site; the version is thus present for
    // a problem or missing download too.
    if (is_phpmyadmin)
        site.version = inputs.plan.phpmyadmin_version;
    return site;
}

}  // namespace

SitePublication publish_sites(const PublicationInputs& inputs)
{
    SitePublication publication;
    for (const WebSiteEntry& entry : inputs.plan.entries) {
        // Projects in another state get no status here at all, unlike the two special sites, whose
        // problems and downloads are published.
        if (entry.state != WebSiteState::served)
            continue;
        publication.sites[entry.name] = publish_project(inputs, entry, publication.nginx_sites);
    }
    if (inputs.plan.shared) {
        publication.sites[std::string(SharedSiteName)] =
            publish_special(inputs, *inputs.plan.shared, false, publication);
    }
    if (inputs.plan.phpmyadmin) {
        publication.sites[std::string(PhpMyAdminSiteName)] =
            publish_special(inputs, *inputs.plan.phpmyadmin, true, publication);
    }
    if (publication.shared) {
        // Registered projects that aren't served keep their names from the folders' addresses.
        std::set<std::string> served;
        // Built from the servers nginx will really get, not from the plan, so a project that
        // failed while being published counts as not served. With projects a, b and c, where a is
        // served, b's pool failed and c isn't in the plan, names_not_served becomes b, c.
        for (const NginxSite& site : publication.nginx_sites)
            served.insert(site.name);
        for (const Project& project : inputs.projects) {
            if (served.count(project.name) == 0)
                publication.shared->names_not_served.push_back(project.name);
        }
    }
    return publication;
}

void give_addresses(std::map<std::string, ServedSite>& sites, const WebPorts& ports)
{
    for (auto& [name, site] : sites) {
        // Without a server there is nothing to open, so the address is left as it was.
        if (!site.has_server)
            continue;
        if (name == SharedSiteName) {
            site.url = site_url(ports, site.https);
        } else {
            // The map's key for phpMyAdmin is its site name, which is swapped for the name used in
            // addresses; a project's key is already its name.
            site.url = project_url(name == PhpMyAdminSiteName ? std::string(PhpMyAdminName) : name, ports, site.https);
        }
    }
}

}  // namespace zephrakon::service
