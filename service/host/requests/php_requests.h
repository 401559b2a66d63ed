#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "service/projects/php_settings_service.h"

// The PHP settings of one series ({"series": ...}), through the PHP settings. `no_data_folder`
// without a data folder.
namespace zephrakon::service {

struct Service;

// The view as php.get and php.set answer it: series, version (null without a build),
// extensions_fixed, extensions ({name, on, base, missing when the build lacks it}), ini, changed,
// custom_ini, custom_ini_exists, used_by, and problems and known_ini when there are any.
[[nodiscard]] nlohmann::json php_series_json(const PhpSeriesView& view);

// php.get: the series' settings.
[[nodiscard]] std::optional<base::Refusal> php_get_request(Service& service, const nlohmann::json& params,
                                                           nlohmann::json& result);
// php.set {extensions, ini}: the settings after the change. After a saved change the web front
// reloads so the pools get the new php.ini; its outcome doesn't change the answer.
[[nodiscard]] std::optional<base::Refusal> php_set_request(Service& service, const nlohmann::json& params,
                                                           nlohmann::json& result);
// php.custom_ini: {"path": the series' custom.ini, made with its header when missing}.
[[nodiscard]] std::optional<base::Refusal> php_custom_ini_request(Service& service, const nlohmann::json& params,
                                                                  nlohmann::json& result);
// php.final_ini: {"path": the series' final-php.ini, written afresh and read-only}.
[[nodiscard]] std::optional<base::Refusal> php_final_ini_request(Service& service, const nlohmann::json& params,
                                                                 nlohmann::json& result);

}  // namespace zephrakon::service
