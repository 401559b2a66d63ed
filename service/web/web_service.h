#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/processes/child_process.h"
#include "core/settings/app_config.h"
#include "core/settings/kept_config.h"
#include "service/web/apache_backend.h"
#include "service/web/certs/certificate_service.h"
#include "service/web/nginx_control.h"
#include "service/web/nginx_input.h"
#include "service/web/site_publication.h"
#include "service/web/web_apps.h"
#include "service/web/web_front_sources.h"
#include "service/web/web_front_state.h"
#include "service/web/web_plan.h"
#include "service/web/web_pools.h"
#include "service/web/web_ports.h"
#include "service/web/web_status.h"

// The owner of everything that answers a browser: the nginx front, the PHP pools and the app
// runners. One lock guards its state; a reload rebuilds the whole web setup from config.json,
// the site plan and the installed nginx, tests the new nginx.conf, applies it and proves it live.
// A supervisor thread wakes sleeping pools and apps on their first connection, checks them once a
// second, restarts nginx with a growing delay and re-applies the setup every few seconds. Reached only through the
// calls below and the callbacks the start-up wires.
namespace zephrakon::service {

struct WebServiceOptions {
    std::filesystem::path data_folder;
    // config.json's settings as the service keeps them; empty: the front keeps its own read of
    // the data folder's config.json. Called under the front's lock.
    core::ConfigReader read_config;
    std::optional<WebPorts> forced_ports;  // ZEPHRAKON_WEB_PORTS; replaces every choice of ports
    std::int64_t idle_seconds = 600;
    std::int64_t php_workers = 4;
    std::uint16_t first_pool_port = core::FirstPoolPort;  // where the pools' and apps' port searches begin
    std::uint16_t first_app_port = core::FirstAppPort;
    std::int64_t recheck_seconds = 5;
    PortCheck port_check;  // empty: port_is_free
    // The planner, nginx, pools, apps, phpMyAdmin and shared page the front reaches; not null.
    std::unique_ptr<WebFrontSources> sources;
    // ZEPHRAKON_APACHE_TRACE is "1": the Apache backend traces its FastCGI requests.
    bool apache_trace = false;
    // The service's note of its children's groups, passed to every child this front starts (nginx
    // and the pools' php-cgi). Not owned; outlives the web service. Null: nothing is noted.
    core::ProcessGroupLedger* ledger = nullptr;
};

class WebService;

// What a reload reads afresh: the configuration (held projects turned off in this copy) and its
// web settings, the defaults when they can't be used.
struct ReloadInputs {
    core::AppConfig config;
    WebSettings settings;
    std::string settings_error;  // why the settings can't be used; empty when they can
};

// The sites a reload publishes, before nginx is given them.
struct ReloadPublication {
    SitePublication publication;
};

// How a reload that goes on to nginx ends: its sites become the published ones, or the sites
// nginx still serves stay.
enum class ReloadEnd { swap_in, keep_what_works };

// Keeps a project off the web while it lives; see WebService::hold_name.
class NameHold {
public:
    NameHold(WebService* service, std::string name)
        : service_(service)
        , name_(std::move(name))
    {
    }
    NameHold(NameHold&& other) noexcept
        : service_(other.service_)
        , name_(std::move(other.name_))
    {
        other.service_ = nullptr;
    }
    NameHold& operator=(NameHold&&) = delete;
    NameHold(const NameHold&) = delete;
    NameHold& operator=(const NameHold&) = delete;
    ~NameHold();

private:
    WebService* service_;
    std::string name_;
};

class WebService {
public:
    // Touches no thread and no file. `certificates` is not owned and outlives this service.
    WebService(WebServiceOptions options, CertificateService* certificates);
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;
    ~WebService();

    // The first reload, then the supervisor thread. Throws std::system_error when no thread can be made.
    void start();
    // Ends the supervisor, then nginx and everything else; later reloads do nothing.
    void stop();

    // Reloads and answers the status.
    [[nodiscard]] WebStatus reload();
    // Waits for the lock, so behind a reload that is running: an unchanged reload is quick, a
    // reload that rolls out a new nginx.conf holds the lock for nginx's test (up to 15 s), the
    // start when none runs (up to 10 s for a leftover nginx to end, then 500 ms) and the live
    // probe (up to 6 s), so at worst about 32 s, plus any certificates it issues.
    [[nodiscard]] WebStatus status();
    // While a name is held every reload treats that project as off. Releasing does not reload.
    [[nodiscard]] NameHold hold_name(const std::string& name);
    void release_name(const std::string& name);
    // The pair nginx serves on; none while it isn't running.
    [[nodiscard]] std::optional<WebPorts> current_ports();
    // The Apache backend's configuration in force (or one made afresh without hosts); refused
    // with why, such as "Apache isn't installed".
    [[nodiscard]] base::Result<std::string> apache_final_config();

private:
    // The reload's stages; the orchestrator, reload_locked, reads as the steps they make.
    void reload_locked();
    // Plans the sites, decides TLS, prepares the pools, apps, Apache and phpMyAdmin and publishes
    // the sites; none (with a problem noted) when the plan found no ports for the pools or the apps.
    [[nodiscard]] std::optional<ReloadPublication> publish_reload_locked(const ReloadInputs& inputs);
    // Chooses the ports, renders nginx.conf and rolls it out unless nginx already runs it; gives
    // the sites their addresses and takes the publication's nginx parts.
    [[nodiscard]] ReloadEnd serve_reload_locked(const ReloadInputs& inputs, ReloadPublication& published);
    // Sets the applied nginx folder and version from the newest install; false when there is none.
    bool look_up_nginx_locked();
    // Makes or updates the planned pools; why each pool that can't serve can't, by pool name.
    [[nodiscard]] std::map<std::string, std::string> prepare_pools_locked(const WebSitePlan& plan);
    // Makes, updates and stops the app runners after the plan; why each app that can't run can't.
    [[nodiscard]] std::map<std::string, std::string> prepare_apps_locked(const WebSitePlan& plan);
    [[nodiscard]] std::map<std::string, std::filesystem::path> pool_logs_locked(const WebSitePlan& plan) const;
    // Watches the running Apache backend, then gives the plan's "_apache" app its configuration,
    // or takes the app out; why the Apache sites can't be served, empty when they can
    // (web_apache.cc).
    [[nodiscard]] std::string prepare_apache_locked(const core::AppConfig& config, WebSitePlan& plan,
                                                    bool shared_https);
    // phpMyAdmin's sign-on script, its folder's stub and its settings (web_phpmyadmin.cc); why its
    // site can't be served, empty when it can or when its pool shows the reason.
    [[nodiscard]] std::string prepare_phpmyadmin_locked(const WebSitePlan& plan,
                                                        const std::map<std::string, std::string>& pool_failures);
    // Writes the script and the stub when their texts or the folder changed; refused with why.
    [[nodiscard]] base::Result<void> install_phpmyadmin_config_locked(const std::filesystem::path& folder);
    // Sign-on tokens past their lifetime go.
    void forget_expired_logins_locked() const;
    // The configuration writer's input; takes the publication's nginx parts.
    [[nodiscard]] NginxInput nginx_input_locked(SitePublication& publication, const WebPorts& ports) const;
    // Writes, tests, moves in and applies the text, then proves nginx answers with it. False (with
    // a problem noted or the nginx error set) when nginx doesn't serve it.
    [[nodiscard]] bool roll_out_locked(const std::string& text, const std::string& config_id,
                                       const PortDecision& ports);
    [[nodiscard]] bool reload_or_start_nginx_locked();
    // A reload that ends early publishes its sites without addresses, unless nginx still serves
    // the last ones; no pool is retired.
    void keep_what_works_locked(std::map<std::string, ServedSite> sites);
    // The reload's sites become the published ones; pools that left the plan are retired.
    void swap_in_locked(std::map<std::string, ServedSite> sites);
    [[nodiscard]] WebStatus status_locked();
    void drop_nginx_locked();
    void stop_all_locked();
    void supervise();
    void handle_nginx_exit_locked(SteadyTime now);
    void trim_site_logs_locked();
    // Writes the shared-sites page when its text changed; a failed write is tried at the next reload.
    void write_shared_page_locked(const NginxSharedSites& shared, std::uint16_t http_port);
    // The pools' ports by name, for the next plan; empty without pools.
    [[nodiscard]] std::map<std::string, std::vector<std::uint16_t>> pool_ports_locked() const;
    [[nodiscard]] NginxPlace place() const { return {web_folder_, applied_.nginx_folder, options_.ledger}; }

    WebServiceOptions options_;
    CertificateService* certificates_;         // not owned
    std::filesystem::path web_folder_;         // <data>/web
    std::mutex mutex_;                         // guards every member below but the last two
    std::unique_ptr<WebPools> pools_;          // the PHP pools; none without make_pools
    std::unique_ptr<WebApps> apps_;            // the app runners; none without make_apps
    std::map<std::string, ServedSite> sites_;  // last published state, "_shared" and "_phpmyadmin" too
    std::map<std::string, int> held_names_;    // hold counts
    NginxSupervision front_;                   // the running nginx and its restarts
    AppliedSetup applied_;                     // what nginx was given and what it refused
    ReloadProblems problems_;                  // the last reload's problems
    PlacedFiles placed_;                       // phpMyAdmin's files and the shared page last written
    bool stopping_ = false;                    // set by stop; reloads then do nothing
    ApacheBackend apache_;                     // the Apache backend's configurations and refusals
    std::atomic<bool> stop_requested_{false};  // ends the supervisor loop
    std::thread supervisor_;
};

// <base>/web
[[nodiscard]] std::filesystem::path web_dir(const std::filesystem::path& base);
// <web>/shared/shared-sites-list.php
[[nodiscard]] std::filesystem::path shared_sites_page_path(const std::filesystem::path& web_folder);

}  // namespace zephrakon::service
