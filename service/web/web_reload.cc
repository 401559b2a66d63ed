#include <chrono>
#include <set>
#include <system_error>
#include <thread>

#include "core/base64_hex.h"
#include "core/config_file.h"
#include "core/file_io.h"
#include "core/http_probe.h"
#include "core/sha256.h"
#include "core/steady_clock.h"
#include "core/version.h"
#include "platform/net/port_probe.h"
#include "service/web/nginx_conf.h"
#include "service/web/web_service.h"
#include "service/web/web_settings.h"

namespace zephrakon::core {

namespace {

// No project can be named under .invalid, so only the default server answers this host.
constexpr std::string_view kCheckHost = "zephrakon-check.invalid";
constexpr std::string_view kConfigIdPath = "/.zephrakon/config-id";
constexpr std::chrono::seconds kProbeWindow{5};
constexpr int kProbeStreak = 5;
constexpr std::chrono::seconds kStartRetry{10};
constexpr const char* kNoPools = "PHP isn't served by this web front";
// FIXME: the Node.js and Python runners and the Apache backend come with their own service;
// until then their sites are shown with these problems.
constexpr const char* kNoAppRunner = "Node.js and Python projects aren't run by this build yet";
// FIXME: phpMyAdmin's files are not put in place by this build yet.
constexpr const char* kNoPhpMyAdmin = "phpMyAdmin isn't served by this build yet";

std::string config_id_of(const std::string& text) {
    const Sha256::Digest digest = sha256(std::string_view(text));
    return hex_encode(std::span<const std::uint8_t>(digest.data(), digest.size())).substr(0, 16);
}

bool http2_directive_for(const std::string& version) {
    const std::optional<Version> have = parse_version(version);
    const std::optional<Version> first = parse_version("1.25.1");
    return !(have && first && compare_versions(*have, *first) < 0);
}

// Five answers in a row that carry the new id, within five seconds.
bool proves_live(std::uint16_t http_port, const std::string& config_id) {
    const auto deadline = std::chrono::steady_clock::now() + kProbeWindow;
    int streak = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<std::string> body =
            http_probe(http_port, kCheckHost, kConfigIdPath, std::chrono::milliseconds(1000));
        streak = (body && *body == config_id) ? streak + 1 : 0;
        if (streak >= kProbeStreak) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

void WebService::reload_locked() {
    if (stopping_) return;
    last_error_.clear();

    std::string error;
    std::optional<AppConfig> config = load_config(config_path(options_.data_dir), error);
    if (!config) {
        last_error_ = "the project list can't be read: " + error;
        return;
    }
    for (Project& project : config->projects) {
        if (held_names_.count(project.name) != 0) project.on = false;
    }
    std::string settings_error;
    WebSettings settings = web_settings_from_config(*config, settings_error).value_or(WebSettings{});

    // The running pools keep their ports; FIXME: so will the app fronts once runners exist.
    const WebPlanInputs inputs{*config, pool_ports_locked(), {}, options_.port_check, options_.php_workers};
    const WebSitePlan plan = options_.plan_sites ? options_.plan_sites(inputs) : WebSitePlan{};
    const std::optional<NginxInstall> install = options_.find_nginx ? options_.find_nginx() : std::nullopt;
    nginx_folder_ = install ? install->folder : std::filesystem::path();
    nginx_version_ = install ? install->version : std::string();
    if (plan.ports_fault == PlanPortsFault::pools) {
        last_error_ = "there's no free port for PHP from 9100 upwards";
        return;
    }

    // The authority counts only while the user trusts it; otherwise every site is plain HTTP.
    std::string ca_error;
    const std::optional<CaRecord> ca = certificates_ != nullptr ? certificates_->load_ca(ca_error) : std::nullopt;
    const bool trusted = ca && certificates_->ca_is_trusted(ca->der) == TrustState::trusted;
    tls_on_ = trusted && settings.https;
    https_off_ = !settings.https;
    std::optional<SiteCertificate> localhost_cert;
    if (trusted && settings.shared_https && plan.shared && plan.shared->state == WebSiteState::served) {
        std::string cert_error;
        localhost_cert = certificates_->localhost_certificate(cert_error);
        if (!localhost_cert) last_error_ = "no certificate for localhost: " + cert_error;
    }

    if (plan.ports_fault == PlanPortsFault::apps) {
        last_error_ = "there's no free port for projects' own servers from 9300 upwards";
        return;
    }
    // Pools of names that are no longer planned keep serving until nginx runs without them.
    if (pools_) pools_->reload(plan.pools, steady_ns(std::chrono::steady_clock::now()));
    std::map<std::string, std::string> pool_failures;
    for (const WebPlanPool& pool : plan.pools) {
        const std::string failure = pools_ ? pools_->make_error(pool.name) : kNoPools;
        if (!failure.empty()) pool_failures[pool.name] = failure;
    }
    std::map<std::string, std::string> app_failures;
    for (const WebPlanApp& app : plan.apps) app_failures[app.name] = kNoAppRunner;

    std::map<std::string, ServedSite> new_sites;
    std::vector<NginxSite> nginx_sites;
    bool certificates_renewed = false;
    for (const WebSiteEntry& entry : plan.entries) {
        if (entry.state != WebSiteState::served) continue;
        ServedSite site;
        if (!install) {
            site.state = "needs_download";
            site.missing = {"nginx"};
            new_sites[entry.name] = site;
            continue;
        }
        std::optional<CertificateFiles> certificate;
        if (tls_on_) {
            std::string cert_error;
            const std::optional<SiteCertificate> issued = certificates_->project_certificate(entry.name, cert_error);
            if (issued) {
                certificate = CertificateFiles{issued->pem_path, issued->key_path};
                certificates_renewed = certificates_renewed || issued->issued;
            } else {
                last_error_ = "no certificate for " + entry.name + ": " + cert_error;
            }
        }
        NginxSite nginx_site{entry.name, entry.served_folder, {}, {}, certificate, std::nullopt, {}};
        bool served = true;
        if (entry.apache || entry.app) {
            const std::string app_name = entry.apache ? "_apache" : plan.apps[*entry.app].name;
            const auto failure = app_failures.find(app_name);
            site.state = "problem";
            site.problem = failure != app_failures.end() ? failure->second : ApacheNotRunYet;
            served = false;
        } else if (!entry.static_files && entry.pool) {
            const WebPlanPool& pool = plan.pools[*entry.pool];
            const auto failure = pool_failures.find(pool.name);
            if (failure != pool_failures.end()) {
                site.state = "problem";
                site.problem = failure->second;
                served = false;
            } else {
                nginx_site.pool_ports = pool.ports;
                nginx_site.idle_log = pools_->access_log(pool.name);
                site.pool = pool.name;
            }
        } else {
            site.is_static = true;
        }
        if (served) {
            site.url = certificate ? "https" : "http";
            nginx_sites.push_back(std::move(nginx_site));
        }
        new_sites[entry.name] = site;
    }
    std::optional<NginxSharedSites> shared_nginx;
    for (const auto* special : {&plan.shared, &plan.phpmyadmin}) {
        if (!*special) continue;
        const WebSiteEntry& entry = **special;
        ServedSite site;
        if (special == &plan.phpmyadmin) site.version = plan.phpmyadmin_version;
        if (entry.state == WebSiteState::problem) {
            site.state = "problem";
            site.problem = entry.problem;
            if (special == &plan.phpmyadmin) {
                for (const Project& project : config->projects) site.name_taken |= project.name == "phpmyadmin";
            }
        } else if (entry.state == WebSiteState::needs_download) {
            site.state = "needs_download";
            site.missing = entry.missing;
        } else if (!install) {
            site.state = "needs_download";
            site.missing = {"nginx"};
        } else if (special == &plan.shared) {
            shared_nginx = shared_sites_locked(entry, plan, pool_failures, localhost_cert, site);
        } else {
            site.state = "problem";
            site.problem = kNoPhpMyAdmin;
        }
        new_sites[special == &plan.shared ? "_shared" : "_phpmyadmin"] = site;
    }

    const auto keep_what_works = [&] {
        if (nginx_) return;
        for (auto& [name, site] : new_sites) site.url.clear();
        sites_ = std::move(new_sites);
    };

    // nginx no longer sends anything to the pools that left the plan.
    const auto swap_in = [&] {
        if (pools_) pools_->retire_unplanned();
        sites_ = std::move(new_sites);
    };

    if (nginx_sites.empty() && !shared_nginx) {
        drop_nginx_locked();
        swap_in();
        return;
    }

    const SteadyTime now = std::chrono::steady_clock::now();
    if (nginx_ && !nginx_->running()) {
        nginx_.reset();
        applied_conf_.clear();
    }
    if (!nginx_ && now < retry_at_) {
        keep_what_works();
        return;
    }
    const std::optional<WebPorts> requested = requested_web_ports(settings);
    std::optional<WebPorts> ports;
    std::vector<std::uint16_t> taken;
    if (options_.forced_ports) {
        ports = options_.forced_ports;
    } else if (serving_ports_) {
        taken = taken_ports_;
        const WebPorts serving = *serving_ports_;
        const PortCheck check = [&](std::uint16_t port) {
            return port == serving.http_port || port == serving.https_port || options_.port_check(port);
        };
        const bool asked_changed = requested != asked_ports_;
        const bool taken_now_free =
            !taken_ports_.empty() && requested && check(requested->http_port) && check(requested->https_port);
        ports = serving;
        if (asked_changed || taken_now_free) {
            WebPortChoice choice = pick_web_ports(settings, check);
            if (choice.ports) {
                ports = choice.ports;
                taken = std::move(choice.taken);
            }
        }
    } else {
        WebPortChoice choice = pick_web_ports(settings, options_.port_check);
        ports = choice.ports;
        taken = std::move(choice.taken);
    }
    if (!ports) {
        last_error_ = "ports 80/443 and 8080-8099/8443-8462 are all taken by other programs";
        keep_what_works();
        return;
    }
    const bool ports_moved = serving_ports_ && *serving_ports_ != *ports;
    if (!settings_error.empty() && last_error_.empty()) {
        last_error_ = "config.json's \"web\" settings can't be used, so the defaults are: " + settings_error;
    }
    for (auto& [name, site] : new_sites) {
        if (site.url.empty()) continue;
        const bool https = site.url == "https";
        if (name == "_shared") {
            site.url = site_url(*ports, https);
        } else {
            site.url = project_url(name == "_phpmyadmin" ? "phpmyadmin" : name, *ports, https);
        }
    }

    if (shared_nginx) {
        write_shared_page_locked(*shared_nginx, ports->http_port);
        // Registered projects that aren't served keep their names from the folders' addresses.
        std::set<std::string> served;
        for (const NginxSite& site : nginx_sites) served.insert(site.name);
        for (const Project& project : config->projects) {
            if (served.count(project.name) == 0) shared_nginx->names_not_served.push_back(project.name);
        }
    }

    NginxInput input;
    input.nginx_folder = nginx_folder_;
    input.web_folder = web_folder_;
    input.http_port = ports->http_port;
    input.https_port = ports->https_port;
    input.ipv6 = options_.ipv6_available ? options_.ipv6_available() : platform::ipv6_loopback_available();
    input.http2_directive = http2_directive_for(nginx_version_);
    input.sites = std::move(nginx_sites);
    input.shared = std::move(shared_nginx);
    for (NginxSite& site : input.sites) site.request_log = site_log_path(web_folder_, site.name);
    std::optional<std::string> text = write_nginx_conf(input, error);
    if (text) {
        input.config_id = config_id_of(*text);
        text = write_nginx_conf(input, error);
    }
    if (!text) {
        last_error_ = error;
        keep_what_works();
        return;
    }
    // A renewed certificate keeps its file names, so the text stays the same: nginx must still
    // reload to read the new files.
    if (*text == applied_conf_ && nginx_ && !certificates_renewed) {
        swap_in();
        return;
    }
    if (*text == refused_conf_) {
        last_error_ = refused_error_;
        keep_what_works();
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(web_folder_ / "logs" / "sites", ignored);
    std::filesystem::create_directories(web_folder_ / "temp", ignored);
    if (!write_text_file(web_folder_ / "nginx.next.conf", *text, error)) {
        last_error_ = error;
        keep_what_works();
        return;
    }
    if (!test_nginx_config(place(), "nginx.next.conf", error)) {
        refused_conf_ = *text;
        refused_error_ = "nginx refused the new settings, so the old ones stay: " + error;
        last_error_ = refused_error_;
        keep_what_works();
        return;
    }
    refused_conf_.clear();
    if (ports_moved) drop_nginx_locked();
    serving_ports_ = ports;
    taken_ports_ = taken;
    asked_ports_ = requested;
    std::filesystem::rename(web_folder_ / "nginx.next.conf", web_folder_ / "nginx.conf", ignored);
    if (ignored) {
        last_error_ = "can't replace nginx.conf: " + system_error_text(ignored);
        keep_what_works();
        return;
    }
    if (nginx_) {
        const std::filesystem::path log = nginx_logs_folder(web_folder_) / "nginx-signal.log";
        error.clear();
        const NginxExit exit = run_nginx(place(), {"-c", "nginx.conf", "-s", "reload"}, log, error);
        if (!exit.finished || exit.exit_code != 0) {
            nginx_error_ = "nginx didn't reload: " + (error.empty() ? nginx_log_tail(log) : error);
            keep_what_works();
            return;
        }
        nginx_error_.clear();
    } else {
        nginx_ = start_nginx(place(), error);
        if (!nginx_) {
            nginx_error_ = error;
            retry_at_ = std::chrono::steady_clock::now() + kStartRetry;
            serving_ports_.reset();
            keep_what_works();
            return;
        }
        nginx_error_.clear();
        started_at_ = std::chrono::steady_clock::now();
    }
    // An nginx that never answers with the new configuration is not serving it.
    if (!proves_live(serving_ports_->http_port, input.config_id)) {
        last_error_ = "nginx didn't answer with the new settings within 5 seconds";
        applied_conf_.clear();
        keep_what_works();
        return;
    }
    applied_conf_ = *text;
    swap_in();
}

}  // namespace zephrakon::core
