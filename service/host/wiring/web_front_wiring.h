#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"
#include "service/host/wiring/environment_settings.h"
#include "service/web/nginx_install.h"
#include "service/web/web_service.h"

namespace zephrakon::service {

struct Service;

// The installed nginx with the highest version among `installed`, the first of equal ones.
[[nodiscard]] std::optional<NginxInstall> newest_nginx(const std::vector<core::InstalledRuntime>& installed);

// The web front's options from the environment's settings, all but its sources and ledger.
[[nodiscard]] WebServiceOptions web_options(const std::filesystem::path& data_folder,
                                            const EnvironmentSettings& environment);

// Makes and starts the web front, then the web settings service wired to it, the project
// registry and the certificate status. The registry and the certificates must exist.
void make_web_front(Service& service, const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
