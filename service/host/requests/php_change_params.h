#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "service/projects/php_settings_service.h"

// The params of php.set and projects.php read into the changes that the PHP settings take, each
// checked in the order a client reads the refusal: the whole part, then its members by name.
namespace zephrakon::service {

// php.set's "extensions" (name: true, false or null) and "ini" (name: text or null), each absent
// or null for none. `bad_params` with the first fault.
[[nodiscard]] base::Result<PhpSeriesChanges> read_php_series_changes(const nlohmann::json& params);

// projects.php's "extensions" and "ini" (name: text, or null for the series' setting), each absent
// or null for none. `bad_params` with the first fault.
[[nodiscard]] base::Result<ProjectPhpChanges> read_project_php_changes(const nlohmann::json& params);

}  // namespace zephrakon::service
