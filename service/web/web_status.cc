#include "core/names/site_names.h"
#include "core/protocol/keys.h"
#include "core/system/steady_clock.h"
#include "service/web/web_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

nlohmann::json site_object(const ServedSite& site, const WebPools* pools, const nlohmann::json& apps)
{
    nlohmann::json object = nlohmann::json::object();
    if (!site.url.empty())
        object[keys::Address] = site.url;
    if (site.has_app) {
        object[keys::App] = site.app_kind;
        object[keys::Run] = "sleeping";
        const auto runner = apps.find(site.app);
        if (runner != apps.end()) {
            object[keys::Run] = runner->value(keys::State, "sleeping");
            for (const std::string_view key : {keys::Error, keys::Command}) {
                if (runner->contains(key))
                    object[key] = (*runner)[key];
            }
        }
    }
    if (site.is_static)
        object[keys::Run] = "running";
    if (site.pool) {
        object[keys::Pool] = *site.pool;
        object[keys::Run] = pools ? pools->state_name(*site.pool).value_or("sleeping") : "sleeping";
    }
    if (site.state == WebSiteState::needs_download)
        object[keys::State] = "needs_download";
    if (site.state == WebSiteState::problem)
        object[keys::State] = "problem";
    if (!site.missing.empty())
        object[keys::Missing] = site.missing;
    if (!site.problem.empty())
        object[keys::Problem] = site.problem;
    return object;
}

}  // namespace

nlohmann::json WebService::status_locked()
{
    nlohmann::json status = nlohmann::json::object();
    status[keys::Pools] = pools_ ? pools_->status(steady_now_ns()) : nlohmann::json::array();
    status[keys::Apps] = apps_ ? apps_->status() : nlohmann::json::object();
    nlohmann::json sites = nlohmann::json::object();
    nlohmann::json shared = nullptr;
    nlohmann::json phpmyadmin = nullptr;
    for (const auto& [name, site] : sites_) {
        nlohmann::json object = site_object(site, pools_.get(), status[keys::Apps]);
        if (name == SharedSiteName) {
            shared = std::move(object);
        } else if (name == PhpMyAdminSiteName) {
            object[keys::Version] = site.version;
            if (site.name_taken)
                object[keys::NameTaken] = true;
            phpmyadmin = std::move(object);
        } else {
            sites[name] = std::move(object);
        }
    }
    nlohmann::json nginx = nlohmann::json::object();
    nginx[keys::Running] = nginx_ != nullptr;
    nginx[keys::Version] = nginx_version_;
    nginx[keys::Tls] = tls_on_;
    if (https_off_)
        nginx[keys::HttpsOff] = true;
    if (nginx_)
        nginx[keys::Pid] = nginx_->pid();
    if (serving_ports_) {
        nginx[keys::HttpPort] = serving_ports_->http_port;
        nginx[keys::HttpsPort] = serving_ports_->https_port;
        if (!taken_ports_.empty())
            nginx[keys::PortsTaken] = taken_ports_;
    }
    if (!nginx_error_.empty())
        nginx[keys::Error] = nginx_error_;
    status[keys::Nginx] = std::move(nginx);
    status[keys::Apache] = nullptr;
    const auto backend = status[keys::Apps].find(ApacheAppName);
    if (backend != status[keys::Apps].end() || !apache_.conf_in_force().empty() || apache_.blocked()) {
        const bool running = backend != status[keys::Apps].end() && backend->value(keys::State, "") == "running";
        status[keys::Apache] = apache_.status(running);
    }
    status[keys::Sites] = std::move(sites);
    status[keys::Shared] = std::move(shared);
    status[keys::PhpMyAdmin] = std::move(phpmyadmin);
    status[keys::IdleAfterS] = options_.idle_seconds;
    if (!last_error_.empty())
        status[keys::Error] = last_error_;
    return status;
}

}  // namespace zephrakon::service
