#include "service/host/wiring/web_front_wiring.h"

#include "core/numbers/version.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "core/system/environment_variable.h"
#include "platform/net/port_probe.h"
#include "service/host/service.h"
#include "service/host/wiring/app_runners_for_web.h"
#include "service/host/wiring/php_pools_for_web.h"
#include "service/host/wiring/web_site_plan.h"
#include "service/projects/shared_sites_page.h"
#include "service/web/certs/ca_description.h"
#include "service/web/web_plan.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The project changes' view of the web front: the web service's own reload and status.
class WebFrontSites final : public WebSites {
public:
    explicit WebFrontSites(WebService& web)
        : web_(web)
    {
    }
    WebStatus reload() override { return web_.reload(); }
    WebStatus status() override { return web_.status(); }

private:
    WebService& web_;  // the record's web front, which outlives this
};

class WebFrontHolds final : public WebHolds {
public:
    explicit WebFrontHolds(WebService& web)
        : web_(web)
    {
    }
    NameHold hold_name(const std::string& name) override { return web_.hold_name(name); }

private:
    WebService& web_;  // the record's web front, which outlives this
};

// The web settings' view of the web front, the certificates, the port probes and the registry.
class WebFrontSettingsHooks final : public WebSettingsHooks {
public:
    explicit WebFrontSettingsHooks(Service& service)
        : service_(service)
    {
    }
    std::optional<WebPorts> current_ports() override { return service_.web->current_ports(); }
    void reload() override { (void)service_.web->reload(); }
    base::Result<std::optional<CaDescription>> certificate_status() override
    {
        return ca_status(service_.certificates.get());
    }
    bool port_is_free(std::uint16_t port) override { return platform::port_is_free(port); }
    bool port_needs_privilege(std::uint16_t port) override { return platform::port_needs_privilege(port); }
    std::optional<PortOwner> find_port_owner(std::uint16_t port) override { return platform::port_owner(port); }
    base::Result<AppConfig> read_config() override { return service_.config->read(); }
    base::Result<AppConfig> edit_config(const ConfigChange& change) override { return service_.config->edit(change); }

private:
    Service& service_;  // the record, whose web front and registry outlive this
};

// The web front's planner, nginx, pools, apps, phpMyAdmin settings and shared page over the data
// folder and the service's ledger.
class WebFrontParts final : public WebFrontSources {
public:
    WebFrontParts(std::filesystem::path data_folder, KeptRuntimes& installed, PhpMyAdminService* phpmyadmin,
                  ProcessGroupLedger* ledger, std::uint16_t first_internal_app_port)
        : data_folder_(std::move(data_folder))
        , installed_(installed)
        , phpmyadmin_(phpmyadmin)
        , ledger_(ledger)
        , first_internal_app_port_(first_internal_app_port)
    {
    }
    WebSitePlan plan_sites(const WebPlanInputs& inputs) override
    {
        return web_site_plan(data_folder_, installed_.list(), inputs, &php_files_);
    }
    std::optional<NginxInstall> find_nginx() override { return newest_nginx(installed_.list()); }
    std::unique_ptr<WebPools> make_pools(const std::filesystem::path& web_folder) override
    {
        return make_web_pools(web_folder, ledger_);
    }
    std::unique_ptr<WebApps> make_apps(const std::filesystem::path& web_folder) override
    {
        return make_web_apps(web_folder, first_internal_app_port_, ledger_);
    }
    base::Result<void> write_phpmyadmin_config() override
    {
        if (phpmyadmin_ == nullptr)
            return base::succeeded();
        if (auto written = phpmyadmin_->write_phpmyadmin_config(); !written)
            return base::failed(written.error());
        return base::succeeded();
    }
    std::optional<std::string> shared_page(const std::filesystem::path& www_folder, bool apache,
                                           std::uint16_t http_port) override
    {
        return expand_template(www_folder, config_path(data_folder_), apache, http_port);
    }

private:
    std::filesystem::path data_folder_;
    KeptRuntimes& installed_;        // the record's installed runtimes, which outlive the web front
    PhpMyAdminService* phpmyadmin_;  // the record's; none: no settings to write
    ProcessGroupLedger* ledger_;     // the record's; may be null
    std::uint16_t first_internal_app_port_;
    PhpFileCache php_files_;  // what the plans found in the served folders
};

// The Apache settings' view of the web front and the registry.
class WebFrontApacheHooks final : public ApacheSettingsHooks {
public:
    explicit WebFrontApacheHooks(Service& service)
        : service_(service)
    {
    }
    void reload() override { (void)service_.web->reload(); }
    std::optional<ApacheStatus> apache_status() override { return service_.web->status().apache; }
    std::map<std::string, WebSiteStatus> sites_status() override { return service_.web->status().sites; }
    base::Result<std::string> final_config() override { return service_.web->apache_final_config(); }
    base::Result<AppConfig> read_config() override { return service_.config->read(); }
    base::Result<AppConfig> edit_config(const ConfigChange& change) override { return service_.config->edit(change); }

private:
    Service& service_;  // the record, whose web front and registry outlive this
};

}  // namespace

std::optional<NginxInstall> newest_nginx(const std::vector<InstalledRuntime>& installed)
{
    std::optional<NginxInstall> best;
    std::optional<Version> best_version;
    for (const InstalledRuntime& runtime : installed) {
        if (runtime.name != "nginx")
            continue;
        const std::optional<Version> version = parse_version(runtime.version);
        if (!version)
            continue;
        if (!best_version || compare_versions(*version, *best_version) > 0) {
            best = NginxInstall{runtime.folder, runtime.version};
            best_version = version;
        }
    }
    return best;
}

WebServiceOptions web_options(const std::filesystem::path& data_folder, const EnvironmentSettings& environment)
{
    WebServiceOptions options;
    options.data_folder = data_folder;
    if (environment.web_ports) {
        options.forced_ports = WebPorts{environment.web_ports->http, environment.web_ports->https, true};
    }
    options.idle_seconds = environment.idle_seconds;
    options.php_workers = environment.php_workers;
    options.first_pool_port = environment.first_pool_port;
    options.first_app_port = environment.first_app_port;
    options.recheck_seconds = 5;
    options.apache_trace = get_env_utf8("ZEPHRAKON_APACHE_TRACE") == std::optional<std::string>("1");
    return options;
}

void make_web_front(Service& service, const std::filesystem::path& data_folder)
{
    WebServiceOptions options = web_options(data_folder, environment_settings());
    options.ledger = service.process_groups.get();
    options.read_config = [&store = *service.config] { return store.read_shared(); };
    options.sources =
        std::make_unique<WebFrontParts>(data_folder, *service.installed_runtimes, service.phpmyadmin.get(),
                                        options.ledger, environment_settings().first_app_internal_port);
    service.web = std::make_unique<WebService>(std::move(options), service.certificates.get());
    service.web->start();
    service.web_sites = std::make_unique<WebFrontSites>(*service.web);
    service.web_holds = std::make_unique<WebFrontHolds>(*service.web);
    service.web_settings = std::make_unique<WebSettingsService>(std::make_unique<WebFrontSettingsHooks>(service));
    service.apache_settings =
        std::make_unique<ApacheSettingsService>(data_folder, std::make_unique<WebFrontApacheHooks>(service));
}

}  // namespace zephrakon::service
