/*
 * Starts from the default extensions, applies the series' switches and then the project's, and
 * reduces the resulting set to its differences from the defaults. The ini values aren't merged:
 * each source keeps its own map or text, and precedence is left to whoever reads the record.
 */
#include "core/php/php_effective_settings.h"

#include <algorithm>
#include <set>

#include "core/php/php_settings_check.h"

namespace zephrakon::core {
namespace {

constexpr const char* AlwaysOn = "opcache";

bool passes_checks(const std::string& name, const std::string& value)
{
    return !check_php_ini_name(name) && !check_php_ini_value(value);
}

}  // namespace

PhpIniSettings effective_php_settings(const std::string& series, const PhpSeriesSettings* series_settings,
                                      const std::string& custom_ini, const ProjectSettings* project)
{
    const auto& defaults = default_php_extensions();
    std::set<std::string> on(defaults.begin(), defaults.end());
    PhpIniSettings settings;
    if (series_settings != nullptr) {
        for (const auto& [name, enabled] : series_settings->extensions) {
            // Skipping the name leaves it as the default list has it, so it is never reported as
            // added or removed.
            if (name == AlwaysOn)
                continue;
            if (enabled)
                on.insert(name);
            else
                on.erase(name);
        }
        for (const auto& [name, value] : series_settings->ini) {
            if (passes_checks(name, value))
                settings.series_ini[name] = value;
        }
    }
    if (project != nullptr) {
        for (const std::string& name : project->extensions) {
            if (name != AlwaysOn)
                on.insert(name);
        }
        // Runs after the project's additions, so a name in both lists ends up off.
        for (const std::string& name : project->extensions_off) {
            if (name != AlwaysOn)
                on.erase(name);
        }
        for (const auto& [name, value] : project->php_ini) {
            // When a project value is dropped, the series' value for that name stays in force.
            if (passes_checks(name, value))
                settings.project_ini[name] = value;
        }
    }
    // The set iterates in ascending order without duplicates, which is what added_extensions
    // promises.
    for (const std::string& name : on) {
        if (std::find(defaults.begin(), defaults.end(), name) == defaults.end())
            settings.added_extensions.push_back(name);
    }
    for (const std::string& name : defaults) {
        if (!on.contains(name))
            settings.removed_extensions.push_back(name);
    }
    // The defaults come in their own order; sorting gives the ascending order the record promises.
    std::sort(settings.removed_extensions.begin(), settings.removed_extensions.end());
    settings.series = series;
    settings.custom_ini = custom_ini;
    return settings;
}

}  // namespace zephrakon::core
