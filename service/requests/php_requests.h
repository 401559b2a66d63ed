#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "core/service_refusal.h"

// The PHP settings of one series ({"series": ...}), through the registry. `no_data_folder`
// without a data folder.
namespace zephrakon::service {
using namespace core;

struct Service;

// php.get: the series' settings.
[[nodiscard]] std::optional<ServiceRefusal> php_get_request(Service& service, const nlohmann::json& params,
                                                            nlohmann::json& result);
// php.set {extensions, ini}: the settings after the change. After a saved change the web front
// reloads so the pools get the new php.ini; its outcome doesn't change the answer.
[[nodiscard]] std::optional<ServiceRefusal> php_set_request(Service& service, const nlohmann::json& params,
                                                            nlohmann::json& result);
// php.custom_ini: {"path": the series' custom.ini, made with its header when missing}.
[[nodiscard]] std::optional<ServiceRefusal> php_custom_ini_request(Service& service, const nlohmann::json& params,
                                                                   nlohmann::json& result);
// php.final_ini: {"path": the series' final-php.ini, written afresh and read-only}.
[[nodiscard]] std::optional<ServiceRefusal> php_final_ini_request(Service& service, const nlohmann::json& params,
                                                                  nlohmann::json& result);

}  // namespace zephrakon::service
