#pragma once

#include <nlohmann/json.hpp>

#include "service/web/web_settings_service.h"

// The web settings as web.settings.get and web.settings.set answer them.
namespace zephrakon::service {

// {ports, http_port, https_port, https, shared_https, in_use: {http, https} or null, taken:
// [{port, pid, program}], ca: the authority's status}.
[[nodiscard]] nlohmann::json web_settings_json(const WebSettingsView& view);

}  // namespace zephrakon::service
