#pragma once

#include <string>

#include "core/php/php_ini_settings.h"
#include "core/php/php_settings.h"
#include "core/projects/project_settings.h"

namespace zephrakon::core {

// Composes the four sources of a php.ini in their order (defaults, the series' settings of
// config.json, the series' custom.ini, the project's zephrakon.json), later ones winning. opcache is
// never switched; entries that fail the php.ini checks are dropped without a word. Either source
// pointer may be null.
[[nodiscard]] PhpIniSettings effective_php_settings(const std::string& series, const PhpSeriesSettings* series_settings,
                                                    const std::string& custom_ini, const ProjectSettings* project);

}  // namespace zephrakon::core
