#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/runtimes/installed_runtimes.h"
#include "service/projects/config_store.h"
#include "service/projects/probe_records.h"

// The MariaDB settings of each series (config.json's `mariadb`): the view of the Database page and
// its change.
namespace zephrakon::service {

// One series' settings as the Database page shows them.
struct MariadbSeriesView {
    std::string series;                          // "11.4"
    std::optional<std::string> version;          // the installed build of it; none: not installed
    std::optional<std::uint16_t> port;           // its own public port; none: the one given at start
    bool keep_running = false;                   // never stopped when idle
    std::map<std::string, std::string> ini;      // the my.ini options in use: defaults, then changes
    std::map<std::string, std::string> changed;  // the series' own changes
    std::filesystem::path custom_ini;            // its custom.ini
    bool custom_ini_exists = false;
    std::vector<std::string> custom_problems;               // "line N: <reason>" of custom.ini
    std::vector<std::string> custom_keys;                   // the options custom.ini sets
    std::set<std::string> used_by;                          // who uses its installed build
    std::vector<std::string> kept_by;                       // the users among them that keep running
    std::vector<std::string> problems;                      // faults of the stored settings, skipped
    std::optional<std::vector<std::string>> known_options;  // the names the build knows, when listed
};

// A change of one series' settings, each value already checked; what is absent stays as it is.
struct MariadbSeriesChanges {
    std::map<std::string, std::optional<std::string>> ini;  // option names as given: text, or none for the default
    std::optional<std::optional<std::uint16_t>> port;       // an empty one: back to the port given at start
    std::optional<bool> keep_running;
};

// A change's answer: the new view, and whether a running server needs a restart for it.
struct MariadbSeriesChange {
    MariadbSeriesView view;
    bool restart = false;  // the option values changed
};

class MariadbSettingsService {
public:
    explicit MariadbSettingsService(ConfigStore& config);

    // The series is two numbers (011.4 reads as 11.4), else `bad_params`.
    [[nodiscard]] static base::Result<std::string> check_series(std::string_view series);

    // The series' view: its build, port, keep_running, my.ini values, custom.ini, users and keepers.
    [[nodiscard]] base::Result<MariadbSeriesView> view(std::string_view series);

    // Applies the changes and answers the new view and whether the option values changed.
    // `bad_params` (the series, a port Zephrakon uses inside), `port_taken` or the settings file's
    // refusals.
    [[nodiscard]] base::Result<MariadbSeriesChange> change(std::string_view series,
                                                           const MariadbSeriesChanges& changes);

    // The series' custom.ini, made with its header when missing; `folder_unwritable`.
    [[nodiscard]] base::Result<std::filesystem::path> custom_ini_for_edit(std::string_view series);

private:
    // The option names the series' build knows, unless its probe failed before (or ran out of
    // time in the last 600 s) and no cache file is there. Takes probes_.lock only.
    [[nodiscard]] std::optional<std::vector<std::string>> known_options(const core::InstalledRuntime& build,
                                                                        const std::filesystem::path& folder);

    ConfigStore& config_;  // the settings file; outlives this object
    ProbeRecords probes_;  // the builds whose option names couldn't be listed
};

}  // namespace zephrakon::service
