#pragma once

#include <filesystem>
#include <memory>

#include "core/processes/process_group_ledger.h"
#include "service/web/web_apps.h"

namespace zephrakon::service {

// The service's app runners under `web_folder`, for the web front. Internal ports are searched from
// `first_internal_port`; every app program's group is noted in `ledger` (not owned; may be null).
[[nodiscard]] std::unique_ptr<WebApps> make_web_apps(const std::filesystem::path& web_folder,
                                                     std::uint16_t first_internal_port,
                                                     core::ProcessGroupLedger* ledger);

}  // namespace zephrakon::service
