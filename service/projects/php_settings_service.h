#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/projects/project_file_edits.h"
#include "service/projects/config_store.h"
#include "service/projects/probe_records.h"
#include "service/projects/project_status.h"

// The PHP settings of each series (config.json's `php`), the two files of a series that the user
// opens, and one project's own PHP changes (its zephrakon.json).
namespace zephrakon::service {

// One extension as the PHP settings page lists it.
struct PhpExtensionEntry {
    std::string name;
    bool on = false;       // loaded for the series
    bool base = false;     // one of the defaults, listed first in their order
    bool missing = false;  // the series' build doesn't have it

    bool operator==(const PhpExtensionEntry&) const = default;
};

// One series' settings as the settings pages show them.
struct PhpSeriesView {
    std::string series;                          // "8.5"
    std::optional<std::string> version;          // the newest installed build of it; none: not installed
    std::vector<PhpExtensionEntry> extensions;   // the defaults only without a build (fixed then)
    std::map<std::string, std::string> ini;      // the php.ini values in use: defaults, then changes
    std::map<std::string, std::string> changed;  // the series' own changes
    std::filesystem::path custom_ini;            // its custom.ini
    bool custom_ini_exists = false;
    std::set<std::string> used_by;                      // who uses one of its installed builds
    std::vector<std::string> problems;                  // faults of the stored settings, skipped
    std::optional<std::vector<std::string>> known_ini;  // the names the build knows, when probed
};

// A change of one series' settings, each name already checked: an extension on, off or back to
// its default (none), a php.ini value or back to its default (none).
struct PhpSeriesChanges {
    std::map<std::string, std::optional<bool>> extensions;
    std::map<std::string, std::optional<std::string>> ini;
};

// A change of one project's own PHP settings in its zephrakon.json; none takes the series' setting.
struct ProjectPhpChanges {
    core::ExtensionChanges extensions;
    core::PhpIniChanges ini;
};

class PhpSettingsService {
public:
    explicit PhpSettingsService(ConfigStore& config);

    // The series is two numbers (08.5 reads as 8.5), else `bad_params`.
    [[nodiscard]] static base::Result<std::string> check_series(std::string_view series);

    // The series' view; `bad_params` or the store's refusals.
    [[nodiscard]] base::Result<PhpSeriesView> view(std::string_view series);

    // Changes the series' extensions and php.ini values and answers the view of what was saved;
    // `bad_params` for the series, or the store's refusals.
    [[nodiscard]] base::Result<PhpSeriesView> change(std::string_view series, const PhpSeriesChanges& changes);

    // Writes the series' final-php.ini, read-only; `not_installed`, `folder_unwritable`.
    [[nodiscard]] base::Result<std::filesystem::path> final_php_ini(std::string_view series);

    // The series' custom.ini, made with its header when missing; `folder_unwritable`.
    [[nodiscard]] base::Result<std::filesystem::path> custom_ini_for_edit(std::string_view series);

    // Applies one project's own extension and php.ini changes to its zephrakon.json and answers
    // its status entry; `unknown_project`, `config_refused`.
    [[nodiscard]] base::Result<ProjectStatus> change_project(std::string_view name, const ProjectPhpChanges& changes);

    // What the probes of this service's builds remember.
    [[nodiscard]] ProbeRecords& probes() { return probes_; }

private:
    // The view for these settings; never fails. Takes probes_.lock only.
    [[nodiscard]] PhpSeriesView series_view(const std::string& series, const core::AppConfig& settings);

    ConfigStore& config_;  // the settings file; outlives this object
    ProbeRecords probes_;  // the builds whose php.ini names couldn't be probed
};

}  // namespace zephrakon::service
