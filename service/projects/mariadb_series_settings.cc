/*
 * Shows and changes one MariaDB series' settings, which are kept in config.json through
 * ConfigStore. view, change and custom_ini_for_edit first turn the series text into its normal
 * form, which then serves as map key and in paths. view gathers the stored settings, the installed
 * build, custom.ini and the projects that use the build. change edits and saves under the registry
 * lock, releases it, and answers with a fresh view. The probe records have a lock of their own,
 * held only to look up or note a failure.
 */
#include <set>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/mariadb/mariadb_options.h"
#include "core/mariadb/mariadb_paths.h"
#include "core/mariadb/mariadb_settings.h"
#include "core/mariadb/option_list.h"
#include "core/protocol/database_codes.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/registry_codes.h"
#include "core/protocol/shared_codes.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/data_folder.h"
#include "platform/net/port_probe.h"
#include "service/projects/mariadb_settings_service.h"
#include "service/projects/project_loader.h"
#include "service/projects/runtime_choice.h"
#include "service/projects/wanted_runtimes.h"

// The MariaDB settings of one series: the view of the Database page and its change.
namespace zephrakon::service {
using namespace core;
namespace {

constexpr std::uint32_t ProbeTimeoutMs = 10000;
// Counted from before the probe starts: after one that ran out its 10 s, a new try is possible
// about 590 s later.
constexpr auto ProbeRetryWait = std::chrono::seconds(600);
constexpr std::uint16_t FirstInternalPort = 33100;
constexpr std::uint16_t LastInternalPort = 33199;

base::Refusal bad_params(std::string message)
{
    return base::refused(protocol::codes::BadParams, std::move(message));
}

// The port that a series' folder in data/ last used, when its port file holds exactly it.
bool port_file_holds(const std::filesystem::path& home, std::uint16_t port)
{
    const auto text = read_file_limited(home / "port", 32);
    // Cut at the first line end and compared as text: "3307\n" holds 3307, "03307" doesn't. A file
    // that can't be read holds no port.
    return text && text->substr(0, text->find_first_of("\r\n")) == std::to_string(port);
}

// Why the series can't have `port`, or nothing when it can.
std::optional<base::Refusal> port_refusal(const std::filesystem::path& data_folder, const std::string& series,
                                          const std::map<std::string, MariadbSettings>& all, std::uint16_t port)
{
    const std::string text = std::to_string(port);
    if (port >= FirstInternalPort && port <= LastInternalPort)
        return bad_params("port " + text + " is one Zephrakon uses inside (33100-33199)");
    for (const auto& [other, settings] : all)
        if (other != series && settings.port == port)
            return base::refused(protocol::codes::PortTaken, "port " + text + " is MariaDB " + other + "'s");
    // A series without stored settings can still have a port of its own, so the folders are
    // searched too: mariadb-11.4 gives 11.4 after its first 8 characters.
    std::error_code error;
    for (std::filesystem::directory_iterator it(DataFolder(data_folder).database_homes(), error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with("mariadb-"))
            continue;
        const auto other = parse_series(name.substr(8));
        if (!other || *other == series || all.contains(*other))
            continue;
        if (port_file_holds(it->path(), port))
            return base::refused(protocol::codes::PortTaken, "port " + text + " is MariaDB " + *other + "'s");
    }
    // A port in this series' own port file may be busy because its own server listens there, so
    // that isn't held against it.
    if (!port_file_holds(DataFolder(data_folder).mariadb_home(series), port) && !platform::port_is_free(port))
        return base::refused(protocol::codes::PortTaken, "port " + text + " is in use by another program");
    return std::nullopt;
}

// Applies the checked option values to the series' map; an empty text is the default too.
void change_options(MariadbSettings& settings, const std::map<std::string, std::optional<std::string>>& ini)
{
    for (const auto& [name, value] : ini) {
        const std::string normal = normalize_option_name(name);
        if (value && !value->empty())
            settings.ini[normal] = *value;
        else
            settings.ini.erase(normal);
    }
}

}  // namespace

MariadbSettingsService::MariadbSettingsService(ConfigStore& config)
    : config_(config)
{
}

base::Result<std::string> MariadbSettingsService::check_series(std::string_view series)
{
    auto normal = parse_series(series);
    if (!normal)
        return bad_params("\"" + std::string(series) + "\" isn't a MariaDB series such as 11.4");
    return std::move(*normal);
}

base::Result<MariadbSeriesView> MariadbSettingsService::view(std::string_view series_text)
{
    ZEPH_TRY(auto series, check_series(series_text));
    ZEPH_TRY(auto settings, config_.read());
    MariadbSeriesView view;
    const auto all = read_mariadb_settings(settings, &view.problems);
    const auto found = all.find(series);
    const MariadbSettings own = found == all.end() ? MariadbSettings{} : found->second;
    const auto installed = list_installed_runtimes(DataFolder(config_.data_folder()).runtimes());
    auto build = find_php_install(installed, "mariadb", series);
    // A build of another series counts as not installed, so version and known_options speak of
    // this series alone.
    if (build && version_to_series(build->version) != series)
        build.reset();

    view.series = series;
    if (build)
        view.version = build->version;
    view.port = own.port;
    view.keep_running = own.keep_running;
    for (const auto& [name, value] : mariadb_default_options())
        view.ini[name] = value;
    // After the defaults, so the series' own value wins: with a default of 100 and an own value of
    // 200, ini shows 200 and changed lists the 200 too.
    for (const auto& [name, value] : own.ini) {
        view.ini[name] = value;
        view.changed[name] = value;
    }
    view.custom_ini = mariadb_custom_ini_path(config_.data_folder(), series);
    std::error_code error;
    // symlink_status doesn't follow links, so a link at this path counts as no custom.ini; a
    // missing file gives false without an exception.
    view.custom_ini_exists =
        std::filesystem::symlink_status(view.custom_ini, error).type() == std::filesystem::file_type::regular;
    CustomIniCheck check = check_custom_ini(load_custom_ini(config_.data_folder(), series));
    view.custom_problems = std::move(check.problems);
    view.custom_keys = std::move(check.keys);

    const auto wanted = wanted_runtimes(settings, load_project_folder, installed);
    // A series can have several installed builds; their users are merged, and the set keeps each
    // name once.
    for (const InstalledRuntime& runtime : installed) {
        if (runtime.name != "mariadb" || version_to_series(runtime.version) != series)
            continue;
        const auto listed = wanted.find("mariadb/" + path_to_utf8(runtime.folder.filename()));
        if (listed != wanted.end())
            view.used_by.insert(listed->second.begin(), listed->second.end());
    }
    for (const Project& project : settings.projects)
        if (project.keep_running && view.used_by.contains(project.name))
            view.kept_by.push_back(project.name);
    if (build)
        view.known_options = known_options(*build, view.custom_ini.parent_path());
    return view;
}

// Gets the names through the cache file or a probe of the server. probes_.lock isn't held while
// they are listed, so a slow probe doesn't block calls for other builds; two calls for one build
// may both probe. With none as the answer, view still shows everything else.
std::optional<std::vector<std::string>> MariadbSettingsService::known_options(const InstalledRuntime& build,
                                                                              const std::filesystem::path& folder)
{
    const MariadbPaths paths = find_mariadb(build.folder, build.version, config_.data_folder());
    const std::string key = "mariadb\n" + path_to_utf8(build.folder);
    const std::filesystem::path cache = folder / ("known-options-" + path_to_utf8(build.folder.filename()) + ".json");
    const auto now = std::chrono::steady_clock::now();
    std::error_code error;
    const bool cached = std::filesystem::symlink_status(cache, error).type() == std::filesystem::file_type::regular;
    {
        std::lock_guard lock(probes_.lock);
        const auto timed_out = probes_.timed_out.find(key);
        const bool waiting = timed_out != probes_.timed_out.end() && now - timed_out->second < ProbeRetryWait;
        // A cache file overrides both records: a build that failed before is tried again once one
        // is there.
        if (!cached && (probes_.failed.contains(key) || waiting))
            return std::nullopt;
    }
    auto names = list_mariadbd_options(paths.server, cache, ProbeTimeoutMs);
    if (!names) {
        std::lock_guard lock(probes_.lock);
        // A timeout may be passing, so it only delays the next try; any other failure is noted for
        // good, as nothing here removes it.
        if (names.refusal().cause == std::errc::timed_out)
            probes_.timed_out[key] = now;
        else
            probes_.failed.insert(key);
        return std::nullopt;
    }
    return std::move(*names);
}

base::Result<MariadbSeriesChange> MariadbSettingsService::change(std::string_view series_text,
                                                                 const MariadbSeriesChanges& changes)
{
    bool restart = false;
    ZEPH_TRY(auto series, check_series(series_text));
    {
        // The block ends the hold before view runs: view reads through config_.read, which takes
        // the same mutex and would block for ever.
        const auto hold = config_.lock();
        ZEPH_TRY(auto settings, config_.read_locked());
        const auto all = read_mariadb_settings(settings, nullptr);
        const auto found = all.find(series);
        // A copy, so a refusal further down leaves the stored settings as they were.
        MariadbSettings changed = found == all.end() ? MariadbSettings{} : found->second;
        const auto before = changed.ini;
        change_options(changed, changes.ini);
        // Three cases: absent leaves the port, present but empty goes back to the one given at
        // start, a number sets it.
        if (changes.port && !*changes.port) {
            changed.port.reset();
        } else if (changes.port) {
            const std::uint16_t wanted = **changes.port;
            // The port that the series already has isn't checked again, so sending it back
            // unchanged is never refused.
            if (changed.port != wanted) {
                if (auto taken = port_refusal(config_.data_folder(), series, all, wanted))
                    return std::move(*taken);
                changed.port = wanted;
            }
        }
        if (changes.keep_running)
            changed.keep_running = *changes.keep_running;
        // Compares the whole map, so sending a value that is already set gives false; port and
        // keep_running don't count.
        restart = changed.ini != before;
        apply_mariadb_change(settings, series, changed);
        ZEPH_TRY_VOID(config_.save_locked(settings));
    }
    // Read after the lock is released, so the view can already hold another request's later
    // change.
    ZEPH_TRY(auto changed, view(series));
    return MariadbSeriesChange{std::move(changed), restart};
}

base::Result<std::filesystem::path> MariadbSettingsService::custom_ini_for_edit(std::string_view series_text)
{
    ZEPH_TRY(auto series, check_series(series_text));
    // Takes no registry lock, as config.json is neither read nor changed here.
    if (auto made = ensure_custom_ini(config_.data_folder(), series); !made)
        return base::refused(protocol::codes::FolderUnwritable, made.error());
    return mariadb_custom_ini_path(config_.data_folder(), series);
}

}  // namespace zephrakon::service
