#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

namespace zephrakon::service {

struct Service;

// web.status: the web front's status.
// Answered with the text kept from the last status while the status is the same.
[[nodiscard]] std::optional<base::Refusal> web_status_request(Service& service, const nlohmann::json& params,
                                                              std::string& result_text);
// web.reload: the web front's status after a reload.
[[nodiscard]] std::optional<base::Refusal> web_reload_request(Service& service, const nlohmann::json& params,
                                                              nlohmann::json& result);

// web.settings.get: the web settings as they are saved.
[[nodiscard]] std::optional<base::Refusal> web_settings_get_request(Service& service, const nlohmann::json& params,
                                                                    nlohmann::json& result);
// web.settings.set: the params are the changes; the web settings after them.
[[nodiscard]] std::optional<base::Refusal> web_settings_set_request(Service& service, const nlohmann::json& params,
                                                                    nlohmann::json& result);

}  // namespace zephrakon::service
