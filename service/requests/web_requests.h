#pragma once

#include <string>

#include "core/protocol/request.h"

namespace zephrakon::service {
using namespace core;

struct Service;

// web.status and web.reload: the web front's status, after a reload for the latter.
[[nodiscard]] std::string web_request(Service& service, const protocol::Request& request);

// web.settings.get and web.settings.set (the params are the changes).
[[nodiscard]] std::string web_settings_request(Service& service, const protocol::Request& request);

}  // namespace zephrakon::service
