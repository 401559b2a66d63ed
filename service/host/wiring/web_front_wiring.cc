#include "service/host/wiring/web_front_wiring.h"

#include "core/numbers/version.h"
#include "core/protocol/keys.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "core/system/environment_variable.h"
#include "service/host/requests/web_answers.h"
#include "service/host/service.h"
#include "service/host/wiring/app_runners_for_web.h"
#include "service/host/wiring/php_pools_for_web.h"
#include "service/host/wiring/web_site_plan.h"
#include "service/projects/shared_sites_page.h"
#include "service/web/certs/ca_description.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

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

}  // namespace

std::optional<NginxInstall> newest_nginx(const std::filesystem::path& data_folder)
{
    std::optional<NginxInstall> best;
    std::optional<Version> best_version;
    for (const InstalledRuntime& runtime : list_installed_runtimes(DataFolder(data_folder).runtimes())) {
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
    options.plan_sites = [data_folder](const WebPlanInputs& inputs) { return web_site_plan(data_folder, inputs); };
    options.find_nginx = [data_folder] { return newest_nginx(data_folder); };
    options.shared_page = [data_folder](const std::filesystem::path& www, bool apache, std::uint16_t http_port) {
        return expand_template(www, config_path(data_folder), apache, http_port);
    };
    return options;
}

void make_web_front(Service& service, const std::filesystem::path& data_folder)
{
    WebServiceOptions options = web_options(data_folder, environment_settings());
    options.ledger = service.process_groups.get();
    if (PhpMyAdminService* phpmyadmin = service.phpmyadmin.get())
        options.phpmyadmin_hook = [phpmyadmin]() -> Result<void> {
            if (std::string error; !phpmyadmin->write_phpmyadmin_config(error))
                return failed(std::move(error));
            return succeeded();
        };
    options.make_pools = [ledger = options.ledger](const std::filesystem::path& web_folder) {
        return make_web_pools(web_folder, ledger);
    };
    options.make_apps = [ledger = options.ledger, first = environment_settings().first_app_internal_port](
                            const std::filesystem::path& web_folder) {
        return make_web_apps(web_folder, first, ledger);
    };
    service.web = std::make_unique<WebService>(std::move(options), service.certificates.get());
    service.web->start();
    Service* owner = &service;
    service.web_sites = std::make_unique<WebFrontSites>(*service.web);
    service.web_holds = std::make_unique<WebFrontHolds>(*service.web);
    WebSettingsHooks hooks;
    hooks.current_ports = [owner] { return owner->web->current_ports(); };
    hooks.reload = [owner] { (void)owner->web->reload(); };
    hooks.certificate_status = [owner] { return ca_status(owner->certificates.get()); };
    hooks.read_config = [owner] { return owner->config->read(); };
    hooks.edit_config = [owner](const ConfigChange& change) { return owner->config->edit(change); };
    service.web_settings = std::make_unique<WebSettingsService>(std::move(hooks));

    ApacheSettingsHooks apache;
    apache.reload = [owner] { (void)owner->web->reload(); };
    apache.apache_status = [owner] { return owner->web->status().apache; };
    apache.sites_status = [owner] { return web_sites_json(owner->web->status().sites); };
    apache.final_config = [owner] { return owner->web->apache_final_config(); };
    apache.read_config = [owner] { return owner->config->read(); };
    apache.edit_config = [owner](const ConfigChange& change) { return owner->config->edit(change); };
    service.apache_settings = std::make_unique<ApacheSettingsService>(data_folder, std::move(apache));
}

}  // namespace zephrakon::service
