#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

namespace zephrakon::service {

struct Service;

// apache.get: the Apache version in use, its modules, custom.conf and the backend's state.
[[nodiscard]] std::optional<base::Refusal> apache_get_request(Service& service, const nlohmann::json& params,
                                                              nlohmann::json& result);
// apache.set: the params are the changes (version, modules); the answer of apache.get after them.
[[nodiscard]] std::optional<base::Refusal> apache_set_request(Service& service, const nlohmann::json& params,
                                                              nlohmann::json& result);
// apache.custom_conf: {"path"} of custom.conf, made when missing.
[[nodiscard]] std::optional<base::Refusal> apache_custom_conf_request(Service& service, const nlohmann::json& params,
                                                                      nlohmann::json& result);
// apache.final_conf: {"path"} of final-httpd.conf, written afresh.
[[nodiscard]] std::optional<base::Refusal> apache_final_conf_request(Service& service, const nlohmann::json& params,
                                                                     nlohmann::json& result);

}  // namespace zephrakon::service
