#include <algorithm>
#include <system_error>

#include "core/apache/apache_modules.h"
#include "core/files/file_io.h"
#include "core/names/site_names.h"
#include "core/settings/data_folder.h"
#include "service/web/web_service.h"

// The reload's Apache step: the backend that runs is looked at, then the sites that use Apache
// become the backend's virtual hosts and its configuration is chosen.
namespace zephrakon::service {
using namespace core;

namespace {

constexpr const char* ApacheCantBeSetUpText = "Apache can't be set up";

std::vector<std::uint16_t> pool_ports_of(const WebSitePlan& plan, const WebSiteEntry& entry)
{
    return entry.pool ? plan.pools[*entry.pool].ports : std::vector<std::uint16_t>{};
}

// The trace log holds request secrets: only its owner may read it, whoever made it first.
void keep_trace_log_private(const std::filesystem::path& log)
{
    std::error_code code;
    if (!std::filesystem::exists(log, code)) {
        (void)write_sensitive_file(log, "");
    }
    std::filesystem::permissions(log, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, code);
}

}  // namespace

std::string WebService::prepare_apache_locked(const AppConfig& config, WebSitePlan& plan, bool shared_https)
{
    std::optional<ApacheRunnerView> runner;
    if (apps_) {
        std::map<std::string, AppRunStatus> all = apps_->status();
        if (const auto found = all.find(std::string(ApacheAppName)); found != all.end())
            runner = ApacheRunnerView{std::move(found->second), apache_.conf_in_force()};
    }
    apache_.check(runner);
    apache_.forget_in_force();

    const auto app = std::find_if(plan.apps.begin(), plan.apps.end(),
                                  [](const WebPlanApp& one) { return one.name == ApacheAppName; });
    if (app == plan.apps.end())
        return {};
    ApacheSpec spec;
    spec.server_root = apache_root(app->runtime_folder);
    spec.modules_folder = spec.server_root / "modules";
    spec.web_folder = web_folder_;
    // One Apache serves them all: it waits as long as the most patient of their pools.
    const auto wait_for = [&](const WebSiteEntry& entry) {
        if (entry.pool)
            spec.read_seconds =
                std::max(spec.read_seconds, php_front_limits(plan.pools[*entry.pool].settings).read_seconds);
    };
    for (const WebSiteEntry& entry : plan.entries) {
        if (entry.state == WebSiteState::served && entry.apache) {
            spec.vhosts.push_back({entry.name, entry.served_folder, pool_ports_of(plan, entry), applied_.tls_on});
            wait_for(entry);
        }
    }
    if (plan.shared && plan.shared->state == WebSiteState::served && plan.shared->apache) {
        spec.shared = ApacheSharedSites{plan.shared->served_folder, pool_ports_of(plan, *plan.shared), shared_https};
        wait_for(*plan.shared);
    }
    if (options_.apache_trace) {
        spec.log_level = "warn proxy_fcgi:trace8";
        spec.trace = true;
        std::error_code ignored;
        std::filesystem::create_directories(web_logs_folder(web_folder_), ignored);
        keep_trace_log_private(apache_error_log(web_folder_, true));
    }
    const base::Result<std::string> text = apache_.configure(config, spec, app->runtime_folder, app->runtime_version);
    if (!text) {
        plan.apps.erase(app);  // without a configuration the backend doesn't run
        return text.error().empty() ? ApacheCantBeSetUpText : text.error();
    }
    app->config_text = *text;
    return {};
}

base::Result<std::string> WebService::apache_final_config()
{
    std::lock_guard lock(mutex_);
    return apache_.final_config();
}

}  // namespace zephrakon::service
