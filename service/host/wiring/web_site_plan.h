#pragma once

#include <filesystem>
#include <vector>

#include "core/runtimes/installed_runtimes.h"
#include "service/projects/php_file_cache.h"
#include "service/web/web_plan.h"

namespace zephrakon::service {

// The web front's view of the site plan: the project registry's planner over the installed
// runtimes below the data folder and each series' custom.ini, with the pools' and apps' ports
// handed out (the running ones kept). Projects that are off get no entry. With a cache, a served
// folder whose listing hasn't changed isn't listed again for PHP files.
[[nodiscard]] WebSitePlan web_site_plan(const std::filesystem::path& data_folder,
                                        const std::vector<core::InstalledRuntime>& installed,
                                        const WebPlanInputs& inputs, PhpFileCache* php_files = nullptr);

}  // namespace zephrakon::service
