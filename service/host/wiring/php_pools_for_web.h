#pragma once

#include <filesystem>
#include <memory>

#include "core/processes/process_group_ledger.h"
#include "service/web/web_pools.h"

namespace zephrakon::service {

// The service's php-cgi pools under `web_folder`, for the web front. Workers are started only by
// the web front's supervisor thread and end with it (and so with the service, however it ends):
// a keep-running pool therefore starts at the supervisor's first check, not during a reload.
// Every worker's group is noted in `ledger` (not owned; may be null).
[[nodiscard]] std::unique_ptr<WebPools> make_web_pools(const std::filesystem::path& web_folder,
                                                       core::ProcessGroupLedger* ledger);

}  // namespace zephrakon::service
