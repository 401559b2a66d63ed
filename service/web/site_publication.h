#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/app_config.h"
#include "service/web/nginx_input.h"
#include "service/web/web_plan.h"
#include "service/web/web_ports.h"

// What a reload publishes of a plan: each site's state for the status and the servers nginx gets.
// Pure: the pools, the certificates and the nginx install are looked at before, and their outcome
// comes in as values, so that a plan can be published without any of them.
namespace zephrakon::service {

// The problem of the sites that use Apache when the backend can't be configured for a reason of
// its own.
inline constexpr const char* ApacheCantBeSetUp = "Apache can't be set up";

// The last published state of one site; what the web status shows of it.
struct ServedSite {
    WebSiteState state = WebSiteState::served;  // served: nothing keeps it off the web
    bool has_server = false;                    // the nginx configuration has a server for it
    bool https = false;                         // that server speaks HTTPS with the site's certificate
    std::string url;                            // its address once the ports are chosen; empty while not served
    std::optional<std::string> pool;
    bool has_app = false;
    std::string app_kind;  // "apache", "node" or "python"
    std::string app;
    bool is_static = false;
    std::vector<std::string> missing;
    std::string problem;
    std::string version;      // phpMyAdmin's entry only
    bool name_taken = false;  // phpMyAdmin's entry only
};

struct PublicationInputs {
    const WebSitePlan& plan;
    const std::vector<core::Project>& projects;  // the registered ones, for names
    std::filesystem::path web_folder;
    bool nginx_installed = false;
    std::map<std::string, std::string> pool_failures;        // pool name: why it can't serve
    std::map<std::string, std::string> app_failures;         // app name: why it can't run
    std::map<std::string, std::filesystem::path> pool_logs;  // pool name: its access log
    std::map<std::string, CertificateFiles> certificates;    // project site: its certificate
    std::optional<CertificateFiles> localhost_certificate;   // for the shared sites
    // phpMyAdmin: why its files or settings couldn't be put in place (empty when they are), and
    // the sign-on script nginx serves beside it.
    std::string phpmyadmin_failure;
    std::filesystem::path signon_script;
    // Why the Apache backend has no configuration for its sites; empty when it has one.
    std::string apache_failure;
};

struct SitePublication {
    std::map<std::string, ServedSite> sites;  // served projects, "_shared" and "_phpmyadmin"
    std::vector<NginxSite> nginx_sites;       // with their request logs
    std::optional<NginxSharedSites> shared;   // with the names of the projects nginx doesn't serve
    std::optional<NginxPhpMyAdmin> phpmyadmin;
};

// The project sites in state served, the shared sites and phpMyAdmin as they can be served now.
// Projects in another state get no entry; a served site whose pool, app or certificate is missing
// is published with that problem, or over plain HTTP when only the certificate is.
[[nodiscard]] SitePublication publish_sites(const PublicationInputs& inputs);

// Each site that has a server gets its address on these ports.
void give_addresses(std::map<std::string, ServedSite>& sites, const WebPorts& ports);

}  // namespace zephrakon::service
