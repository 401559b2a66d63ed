#pragma once

#include <string>

#include "core/protocol/request.h"

namespace zephrakon::service {
using namespace core;

struct Service;

// shared.get and shared.set: the shared sites' settings (with the www folder's folders unless
// `folders` is false) and the web front's view of them as `status`. A saved shared.set brings the
// database servers in line and reloads the web front first. `no_data_folder` without a data folder.
[[nodiscard]] std::string shared_request(Service& service, const protocol::Request& request);

}  // namespace zephrakon::service
