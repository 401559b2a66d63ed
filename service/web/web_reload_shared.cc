#include "core/file_io.h"
#include "service/web/web_service.h"

// The reload's shared sites: the www folder at localhost and <folder>.localhost through its pool,
// and the page that lists the folders.
namespace zephrakon::core {

std::optional<NginxSharedSites> WebService::shared_sites_locked(const WebSiteEntry& entry, const WebSitePlan& plan,
                                                                const std::map<std::string, std::string>& pool_failures,
                                                                const std::optional<SiteCertificate>& localhost_cert,
                                                                ServedSite& site) {
    const WebPlanPool* pool = entry.pool ? &plan.pools[*entry.pool] : nullptr;
    std::string error;
    if (pool == nullptr) {
        error = "the shared sites have no PHP pool";
    } else if (const auto failure = pool_failures.find(pool->name); failure != pool_failures.end()) {
        error = failure->second;
    }
    if (error.empty() && entry.apache) error = ApacheNotRunYet;
    if (!error.empty()) {
        site.state = "problem";
        site.problem = error;
        return std::nullopt;
    }
    NginxSharedSites shared;
    shared.www_folder = entry.served_folder;
    shared.list_script = shared_sites_page_path(web_folder_);
    shared.pool_ports = pool->ports;
    shared.idle_log = pools_->access_log(pool->name);
    shared.request_log = site_log_path(web_folder_, "_shared");
    if (localhost_cert) {
        shared.cert_file = localhost_cert->pem_path;
        shared.key_file = localhost_cert->key_path;
        shared.tls = true;
    }
    site.pool = pool->name;
    site.url = localhost_cert ? "https" : "http";
    return shared;
}

void WebService::write_shared_page_locked(const NginxSharedSites& shared, std::uint16_t http_port) {
    if (!options_.shared_page) return;
    const std::string text = options_.shared_page(shared.www_folder, shared.apache_port.has_value(), http_port);
    if (text == shared_page_text_) return;
    const std::filesystem::path page = shared_sites_page_path(web_folder_);
    std::error_code ignored;
    std::filesystem::create_directories(page.parent_path(), ignored);
    std::string error;
    if (write_text_file(page, text, error)) shared_page_text_ = text;
}

}  // namespace zephrakon::core
