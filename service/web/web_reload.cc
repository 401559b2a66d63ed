/*
 * Carries out one reload in two halves: the first plans the sites and prepares pools, apps and
 * certificates for them, the second chooses ports and brings nginx to the matching configuration.
 * The outcome either replaces the published sites or leaves a running nginx and its sites as they
 * are. Problems gather in problems_ along the way, and applied_ carries what nginx runs with from
 * one reload to the next. Backends are prepared before nginx is pointed at them, and pools that
 * left the plan are released only once nginx no longer uses them.
 */
#include <chrono>

#include "core/digest/sha256.h"
#include "core/encodings/base64_hex.h"
#include "core/names/site_names.h"
#include "core/net/port_ranges.h"
#include "core/numbers/version.h"
#include "core/phpmyadmin/phpmyadmin_config.h"
#include "core/projects/project_list.h"
#include "core/system/steady_clock.h"
#include "platform/net/port_probe.h"
#include "service/web/nginx_conf.h"
#include "service/web/web_service.h"
#include "service/web/web_settings.h"

// The reload's steps: read the configuration, plan, decide TLS, prepare the pools, publish the
// sites, choose the ports, render nginx.conf, and roll it out unless nginx already runs it.
namespace zephrakon::service {
using namespace core;

namespace {

constexpr const char* NoPools = "PHP isn't served by this web front";
constexpr const char* NoAppRunners = "projects' own servers aren't run by this web front";

// Only an unreadable configuration fails the reload. Unusable web settings leave the defaults in
// place, and their error travels along until serve_reload_locked notes it. A held project is
// planned as if it were turned off.
base::Result<ReloadInputs> read_reload_inputs(const ConfigReader& read_config,
                                              const std::map<std::string, int>& held_names)
{
    base::Result<KeptConfig::Shared> kept = read_config();
    if (!kept)
        return base::failed("the project list can't be read: " + kept.error());
    ReloadInputs inputs{**kept, {}, {}};
    for (Project& project : inputs.config.projects) {
        if (held_names.count(project.name) != 0)
            project.on = false;
    }
    if (base::Result<WebSettings> settings = web_settings_from_config(inputs.config))
        inputs.settings = *settings;
    else
        inputs.settings_error = settings.error();
    return inputs;
}

// `on` and `localhost` are decided apart: with `https` off and `shared_https` on, the projects are
// plain HTTP while the shared sites can still get their certificate.
struct TlsChoice {
    bool on = false;                            // projects get certificates
    std::optional<CertificateFiles> localhost;  // for the shared sites
    std::string problem;                        // why the shared sites are plain HTTP though wanted
};

// The authority counts only while the user trusts it; otherwise every site is plain HTTP. A
// missing localhost certificate is noted as the problem; the shared sites are then plain HTTP.
TlsChoice choose_tls(CertificateService* certificates, const WebSettings& settings, const WebSitePlan& plan)
{
    TlsChoice choice;
    // No certificate service and a failed load both end as "no authority", which means plain HTTP
    // and notes no problem.
    const base::Result<std::optional<CaRecord>> loaded =
        certificates != nullptr ? certificates->load_ca() : base::Result<std::optional<CaRecord>>(std::nullopt);
    const std::optional<CaRecord> ca = loaded ? *loaded : std::nullopt;
    // `ca` can only be set when the service exists, so the check on the left also guards the
    // pointer.
    const bool trusted = ca && certificates->ca_is_trusted(ca->der) == TrustState::trusted;
    choice.on = trusted && settings.https;
    // The certificate is asked for only when the shared sites will be served, so a failure is
    // reported only where it matters.
    if (trusted && settings.shared_https && plan.shared && plan.shared->state == WebSiteState::served) {
        const base::Result<SiteCertificate> localhost = certificates->localhost_certificate();
        if (localhost) {
            choice.localhost = CertificateFiles{localhost->pem_path, localhost->key_path};
        } else {
            choice.problem = "no certificate for localhost: " + localhost.error();
        }
    }
    return choice;
}

struct SiteCertificates {
    std::map<std::string, CertificateFiles> files;  // by site name
    std::vector<std::string> problems;              // each certificate that couldn't be had
};

// A certificate for every served project; each one that can't be had is noted as a problem, and
// its site is plain HTTP.
SiteCertificates site_certificates(CertificateService& certificates, const WebSitePlan& plan)
{
    std::vector<std::string> names;  // by site name, phpMyAdmin's last
    for (const WebSiteEntry& entry : plan.entries) {
        if (entry.state == WebSiteState::served)
            names.push_back(entry.name);
    }
    const bool phpmyadmin = plan.phpmyadmin && plan.phpmyadmin->state == WebSiteState::served;
    if (phpmyadmin)
        names.emplace_back(PhpMyAdminName);
    // All names go in one call, and the loop relies on issued[at] belonging to names[at].
    const std::vector<base::Result<SiteCertificate>> issued = certificates.project_certificates(names);
    SiteCertificates result;
    for (std::size_t at = 0; at < names.size(); ++at) {
        // phpMyAdmin is told by its position, not its name: with two projects and phpMyAdmin,
        // names has three items and only at = 2 is phpMyAdmin. Its certificate is requested under
        // one name and filed under its site name, the key the publication uses.
        const bool is_phpmyadmin = phpmyadmin && at + 1 == names.size();
        const std::string site = is_phpmyadmin ? std::string(PhpMyAdminSiteName) : names[at];
        if (issued[at])
            result.files[site] = CertificateFiles{issued[at]->pem_path, issued[at]->key_path};
        else
            result.problems.push_back("no certificate for " + (is_phpmyadmin ? std::string("phpMyAdmin") : site) +
                                      ": " + issued[at].error());
    }
    return result;
}

// The first 16 hex digits stand for the first 8 bytes of the digest. The same text gives the same
// id.
std::string config_id_of(const std::string& text)
{
    const Sha256::Digest digest = sha256(std::string_view(text));
    return hex_encode(std::span<const std::uint8_t>(digest.data(), digest.size())).substr(0, 16);
}

// nginx knows the separate http2 directive from 1.25.1 on: 1.24.0 gives false, 1.25.1 gives true.
// A version that can't be parsed counts as new enough.
bool http2_directive_for(const std::string& version)
{
    const std::optional<Version> have = parse_version(version);
    const std::optional<Version> first = parse_version("1.25.1");
    return !(have && first && compare_versions(*have, *first) < 0);
}

}  // namespace

// Runs with the service's lock held. A return before the sites are swapped in or kept leaves the
// published sites and nginx as the previous reload left them, with only the problem text renewed.
void WebService::reload_locked()
{
    if (stopping_)
        return;
    forget_expired_logins_locked();
    problems_.clear();
    base::Result<ReloadInputs> inputs = read_reload_inputs(options_.read_config, held_names_);
    if (!inputs) {
        problems_.note(inputs.error());
        return;
    }
    std::optional<ReloadPublication> published = publish_reload_locked(*inputs);
    if (!published)
        return;
    SitePublication& publication = published->publication;
    // With nothing to serve, nginx is dropped first, because swapping in releases the pools its
    // configuration may still point at.
    if (publication.nginx_sites.empty() && !publication.shared && !publication.phpmyadmin) {
        drop_nginx_locked();
        swap_in_locked(std::move(publication.sites));
        return;
    }
    if (serve_reload_locked(*inputs, *published) == ReloadEnd::swap_in)
        swap_in_locked(std::move(publication.sites));
    else
        keep_what_works_locked(std::move(publication.sites));
}

// Gives none when the plan ran out of loopback ports. Both of those returns come before any pool
// or app runner is reloaded, so the running ones stay untouched.
std::optional<ReloadPublication> WebService::publish_reload_locked(const ReloadInputs& inputs)
{
    const AppConfig& config = inputs.config;

    // The running pools and app fronts keep their ports.
    const WebPlanInputs plan_inputs{config,
                                    pool_ports_locked(),
                                    apps_ ? apps_->ports() : std::map<std::string, std::uint16_t>{},
                                    options_.port_check,
                                    options_.php_workers,
                                    options_.first_pool_port,
                                    options_.first_app_port};
    WebSitePlan plan = options_.sources->plan_sites(plan_inputs);
    // Looked up ahead of the early returns, so that applied_ names the installed nginx even when
    // the plan can't be used.
    const bool nginx_installed = look_up_nginx_locked();
    if (plan.ports_fault == PlanPortsFault::pools) {
        problems_.note(no_pool_port_message(options_.first_pool_port));
        return std::nullopt;
    }
    const TlsChoice tls = choose_tls(certificates_, inputs.settings, plan);
    problems_.note(tls.problem);
    // Stored before the Apache step, which reads tls_on for its virtual hosts.
    applied_.tls_on = tls.on;
    applied_.https_off = !inputs.settings.https;
    if (plan.ports_fault == PlanPortsFault::apps) {
        problems_.note(no_app_port_message(options_.first_app_port));
        return std::nullopt;
    }
    // Must come before prepare_apps_locked: it fills in the Apache app's configuration text, or
    // removes that app from the plan when it has none.
    std::string apache_failure = prepare_apache_locked(config, plan, tls.localhost.has_value());
    // The failures found here also decide the phpMyAdmin step, which writes nothing when its pool
    // can't serve.
    std::map<std::string, std::string> pool_failures = prepare_pools_locked(plan);
    std::map<std::string, std::string> app_failures = prepare_apps_locked(plan);

    const bool phpmyadmin_served = plan.phpmyadmin && plan.phpmyadmin->state == WebSiteState::served && nginx_installed;
    std::string phpmyadmin_failure;
    if (phpmyadmin_served)
        phpmyadmin_failure = prepare_phpmyadmin_locked(plan, pool_failures);
    else if (!plan.phpmyadmin)
        placed_.phpmyadmin_key.clear();

    SiteCertificates certificates;
    // tls_on implies that choose_tls found an authority through certificates_, so the pointer
    // isn't null here.
    if (applied_.tls_on && nginx_installed)
        certificates = site_certificates(*certificates_, plan);
    for (const std::string& problem : certificates.problems)
        problems_.note(problem);
    SitePublication publication = publish_sites(
        {plan, config.projects, web_folder_, nginx_installed, std::move(pool_failures), std::move(app_failures),
         pool_logs_locked(plan), std::move(certificates.files), tls.localhost, std::move(phpmyadmin_failure),
         phpmyadmin_paths(options_.data_folder).signon_script, std::move(apache_failure)});
    return ReloadPublication{std::move(publication)};
}

// Ends in swap_in only when nginx runs the text made for this publication. On every other path the
// caller keeps what works.
ReloadEnd WebService::serve_reload_locked(const ReloadInputs& inputs, ReloadPublication& published)
{
    SitePublication& publication = published.publication;
    // An nginx that ended by itself is forgotten along with its text; otherwise the unchanged text
    // would pass for one that is already running.
    if (front_.process && !front_.process->running()) {
        front_.process.reset();
        applied_.conf.clear();
    }
    // The wait holds back starts only: a running nginx takes a new configuration even before
    // retry_at.
    if (!front_.process && std::chrono::steady_clock::now() < front_.retry_at)
        return ReloadEnd::keep_what_works;
    const PortDecision ports =
        decide_web_ports(inputs.settings, options_.forced_ports,
                         {applied_.serving_ports, applied_.asked_ports, applied_.taken_ports}, options_.port_check);
    if (!ports.ports) {
        problems_.note(no_web_ports_message());
        return ReloadEnd::keep_what_works;
    }
    if (!inputs.settings_error.empty())
        problems_.note("config.json's \"web\" settings can't be used, so the defaults are: " + inputs.settings_error);
    // Addresses and the shared page come before nginx_input_locked, which moves the shared sites
    // out of the publication.
    give_addresses(publication.sites, *ports.ports);
    if (publication.shared)
        write_shared_page_locked(*publication.shared, ports.ports->http_port);

    NginxInput input = nginx_input_locked(publication, *ports.ports);
    // The id is made from the configuration text and read back from input.config_id for the
    // rollout.
    const base::Result<std::string> text = write_nginx_conf_with_id(input, config_id_of);
    if (!text) {
        problems_.note(text.error());
        return ReloadEnd::keep_what_works;
    }
    // A renewed certificate keeps its file names, and nginx reads the files at each handshake:
    // the same text needs no reload.
    if (*text == applied_.conf && front_.process)
        return ReloadEnd::swap_in;
    // The problems were cleared when the reload began, so the earlier refusal is noted again
    // although nginx isn't asked again.
    if (*text == applied_.refused_conf) {
        problems_.note(applied_.refused_error);
        return ReloadEnd::keep_what_works;
    }
    if (!roll_out_locked(*text, input.config_id, ports))
        return ReloadEnd::keep_what_works;
    return ReloadEnd::swap_in;
}

// Both fields are set on each lookup, so they become empty once no nginx is installed.
bool WebService::look_up_nginx_locked()
{
    const std::optional<NginxInstall> install = options_.sources->find_nginx();
    applied_.nginx_folder = install ? install->folder : std::filesystem::path();
    applied_.nginx_version = install ? install->version : std::string();
    return install.has_value();
}

std::map<std::string, std::string> WebService::prepare_pools_locked(const WebSitePlan& plan)
{
    // Pools of names that are no longer planned keep serving until nginx runs without them.
    if (pools_)
        pools_->reload(plan.pools, steady_ns(std::chrono::steady_clock::now()));
    // Only pools that failed get an entry, so a missing name means the pool was made. Without a
    // pools object, each planned pool fails with the same text.
    std::map<std::string, std::string> failures;
    for (const WebPlanPool& pool : plan.pools) {
        const std::string failure = pools_ ? pools_->make_error(pool.name) : NoPools;
        if (!failure.empty())
            failures[pool.name] = failure;
    }
    return failures;
}

std::map<std::string, std::string> WebService::prepare_apps_locked(const WebSitePlan& plan)
{
    // Called for an empty plan too, since that is how the runners of apps that left the plan are
    // stopped. Unlike pools, they don't wait for nginx to move on.
    if (apps_)
        apps_->reload(plan.apps);
    std::map<std::string, std::string> failures;
    for (const WebPlanApp& app : plan.apps) {
        const std::string failure = apps_ ? apps_->make_error(app.name) : NoAppRunners;
        if (!failure.empty())
            failures[app.name] = failure;
    }
    return failures;
}

std::map<std::string, std::filesystem::path> WebService::pool_logs_locked(const WebSitePlan& plan) const
{
    std::map<std::string, std::filesystem::path> logs;
    if (!pools_)
        return logs;
    for (const WebPlanPool& pool : plan.pools)
        logs[pool.name] = pools_->access_log(pool.name);
    return logs;
}

// Moves the nginx parts out of the publication but leaves its `sites`, which the caller still has
// to publish.
NginxInput WebService::nginx_input_locked(SitePublication& publication, const WebPorts& ports) const
{
    NginxInput input;
    input.nginx_folder = applied_.nginx_folder;
    input.web_folder = web_folder_;
    input.http_port = ports.http_port;
    input.https_port = ports.https_port;
    input.ipv6 = platform::ipv6_loopback_available();
    input.http2_directive = http2_directive_for(applied_.nginx_version);
    input.sites = std::move(publication.nginx_sites);
    input.shared = std::move(publication.shared);
    input.phpmyadmin = std::move(publication.phpmyadmin);
    return input;
}

// While nginx runs, the new sites are discarded, as the old ones describe what it really serves.
// Without nginx the new states are shown, but with no address, because nothing would answer there.
// Either way the unplanned pools aren't released here.
void WebService::keep_what_works_locked(std::map<std::string, ServedSite> sites)
{
    if (front_.process)
        return;
    for (auto& [name, site] : sites)
        site.url.clear();
    sites_ = std::move(sites);
}

// Call this only after nginx has taken the new configuration or has been dropped; before that,
// requests could still go to the pools released here.
void WebService::swap_in_locked(std::map<std::string, ServedSite> sites)
{
    // nginx no longer sends anything to the pools that left the plan.
    if (pools_)
        pools_->retire_unplanned();
    sites_ = std::move(sites);
}

}  // namespace zephrakon::service
