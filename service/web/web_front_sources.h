#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "service/web/nginx_install.h"
#include "service/web/web_apps.h"
#include "service/web/web_plan.h"
#include "service/web/web_pools.h"

// What the web front reaches outside its own folder: the site planner, the installed nginx, the
// PHP pools and app runners it drives, phpMyAdmin's settings and the shared sites' page. The
// start-up implements it once; the web service calls it only with its own lock held.
namespace zephrakon::service {

class WebFrontSources {
public:
    virtual ~WebFrontSources() = default;

    // The sites of a configuration (projects already turned off where held), with their pools'
    // and apps' ports.
    [[nodiscard]] virtual WebSitePlan plan_sites(const WebPlanInputs& inputs) = 0;
    // The installed nginx with the highest version; none when none is installed.
    [[nodiscard]] virtual std::optional<NginxInstall> find_nginx() = 0;
    // The PHP pools under the web folder. Null: planned pools can't be made, and their sites show
    // that as their problem.
    [[nodiscard]] virtual std::unique_ptr<WebPools> make_pools(const std::filesystem::path& web_folder) = 0;
    // The app runners under the web folder. Null: planned apps can't run, and their sites show that
    // as their problem.
    [[nodiscard]] virtual std::unique_ptr<WebApps> make_apps(const std::filesystem::path& web_folder) = 0;
    // Writes phpMyAdmin's settings once its files are in place; refused with the reason, which then
    // keeps its site off the web.
    [[nodiscard]] virtual base::Result<void> write_phpmyadmin_config() = 0;
    // The text of the page that lists the shared sites' folders; none: no page is written.
    [[nodiscard]] virtual std::optional<std::string> shared_page(const std::filesystem::path& www_folder, bool apache,
                                                                 std::uint16_t http_port) = 0;
};

}  // namespace zephrakon::service
