#include "core/protocol/web_keys.h"
#include "core/site_names.h"
#include "core/steady_clock.h"
#include "service/web/web_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol;

nlohmann::json site_object(const ServedSite& site, const WebPools* pools)
{
    nlohmann::json object = nlohmann::json::object();
    if (!site.url.empty())
        object[keys::AddressKey] = site.url;
    if (site.has_app) {
        object[keys::AppKey] = site.app_kind;
        // FIXME: the runner's own state once app runners exist.
        object[keys::RunKey] = "sleeping";
    }
    if (site.is_static)
        object[keys::RunKey] = "running";
    if (site.pool) {
        object[keys::PoolKey] = *site.pool;
        object[keys::RunKey] = pools ? pools->state_name(*site.pool).value_or("sleeping") : "sleeping";
    }
    if (site.state == WebSiteState::needs_download)
        object[keys::StateKey] = "needs_download";
    if (site.state == WebSiteState::problem)
        object[keys::StateKey] = "problem";
    if (!site.missing.empty())
        object[keys::MissingKey] = site.missing;
    if (!site.problem.empty())
        object[keys::ProblemKey] = site.problem;
    return object;
}

}  // namespace

nlohmann::json WebService::status_locked()
{
    nlohmann::json status = nlohmann::json::object();
    status[keys::PoolsKey] = pools_ ? pools_->status(steady_now_ns()) : nlohmann::json::array();
    status[keys::AppsKey] = nlohmann::json::object();
    nlohmann::json sites = nlohmann::json::object();
    nlohmann::json shared = nullptr;
    nlohmann::json phpmyadmin = nullptr;
    for (const auto& [name, site] : sites_) {
        nlohmann::json object = site_object(site, pools_.get());
        if (name == SharedSiteName) {
            shared = std::move(object);
        } else if (name == PhpMyAdminSiteName) {
            object[keys::VersionKey] = site.version;
            if (site.name_taken)
                object[keys::NameTakenKey] = true;
            phpmyadmin = std::move(object);
        } else {
            sites[name] = std::move(object);
        }
    }
    nlohmann::json nginx = nlohmann::json::object();
    nginx[keys::RunningKey] = nginx_ != nullptr;
    nginx[keys::VersionKey] = nginx_version_;
    nginx[keys::TlsKey] = tls_on_;
    if (https_off_)
        nginx[keys::HttpsOffKey] = true;
    if (nginx_)
        nginx[keys::PidKey] = nginx_->pid();
    if (serving_ports_) {
        nginx[keys::HttpPortKey] = serving_ports_->http_port;
        nginx[keys::HttpsPortKey] = serving_ports_->https_port;
        if (!taken_ports_.empty())
            nginx[keys::PortsTakenKey] = taken_ports_;
    }
    if (!nginx_error_.empty())
        nginx[keys::ErrorKey] = nginx_error_;
    status[keys::NginxKey] = std::move(nginx);
    // FIXME: the Apache backend's object once it runs.
    status[keys::ApacheKey] = nullptr;
    status[keys::SitesKey] = std::move(sites);
    status[keys::SharedKey] = std::move(shared);
    status[keys::PhpMyAdminKey] = std::move(phpmyadmin);
    status[keys::IdleAfterKey] = options_.idle_seconds;
    if (!last_error_.empty())
        status[keys::ErrorKey] = last_error_;
    return status;
}

}  // namespace zephrakon::service
