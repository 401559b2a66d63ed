/*
 * Reads and changes the stored settings of a series and answers both requests with the same kind
 * of view. view and change check the series text first and end in series_view, which combines the
 * stored settings, the installed builds, the projects that use them and what the build reports
 * about itself. Only departures from the default extensions are stored, so apply_changes and
 * extension_entries must agree on what a missing entry means. The config lock covers just the
 * read, edit and save in change; probes_.lock covers just the set of failed builds.
 */
#include <algorithm>
#include <set>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/numbers/version.h"
#include "core/php/php_custom_ini.h"
#include "core/php/php_ini_text.h"
#include "core/php/php_install_probe.h"
#include "core/php/php_settings.h"
#include "core/php/php_settings_check.h"
#include "core/protocol/keys.h"
#include "core/protocol/registry_codes.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/data_folder.h"
#include "service/projects/php_settings_service.h"
#include "service/projects/project_loader.h"
#include "service/projects/runtime_choice.h"
#include "service/projects/wanted_runtimes.h"

// The PHP settings of one series: the view the settings pages show, and its change.
namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
namespace keys = protocol::keys;

// Ten seconds, given to each of the two probes in series_view. They run one after the other, so a
// view can wait for both limits.
constexpr std::uint32_t ProbeTimeoutMs = 10000;

base::Refusal bad_params(std::string message)
{
    return base::refused(protocol::codes::BadParams, std::move(message));
}

bool is_default_extension(const std::string& name)
{
    const auto& defaults = default_php_extensions();
    return std::find(defaults.begin(), defaults.end(), name) != defaults.end();
}

// The extension entries of the view: the defaults in their order, then (with a build) every
// other switchable extension the build has or the series turns on, by name. One compiled into
// the build's php (`builtin`) is on and never missing, whatever the settings say.
std::vector<PhpExtensionEntry> extension_entries(const PhpSeriesSettings& series,
                                                 const std::optional<InstalledRuntime>& build,
                                                 const std::set<std::string>& builtin)
{
    // Stays empty without a build; the `build &&` in add then keeps the defaults from being
    // reported as missing.
    std::set<std::string> found;
    if (build) {
        for (std::string& name : list_php_extensions(build->folder))
            found.insert(std::move(name));
    }
    std::vector<PhpExtensionEntry> entries;
    const auto add = [&](const std::string& name, bool on, bool base) {
        entries.push_back({name, on, base, build && !found.contains(name) && !builtin.contains(name)});
    };
    for (const std::string& name : default_php_extensions()) {
        const auto choice = series.extensions.find(name);
        // A default extension is on unless the series stores false for it. Without a build it
        // shows as on even then, and a builtin one ignores the stored choice.
        add(name, !build || builtin.contains(name) || choice == series.extensions.end() || choice->second, true);
    }
    if (!build)
        return entries;
    // A set, so a name that is both in the build and turned on by the series appears once, and the
    // order is by name. An extension that is turned on but absent from the build stays in the
    // list, marked missing, so that the user can turn it off.
    std::set<std::string> others = found;
    for (const auto& [name, on] : series.extensions) {
        if (on)
            others.insert(name);
    }
    for (const std::string& name : others) {
        // opcache and the always-loaded modules are on whatever the settings say: not offered.
        const auto& always = always_loaded_modules();
        if (name == "opcache" || is_default_extension(name) || builtin.contains(name) ||
            std::find(always.begin(), always.end(), name) != always.end())
            continue;
        // Outside the defaults the rule is reversed: no stored choice means off.
        const auto choice = series.extensions.find(name);
        add(name, choice != series.extensions.end() && choice->second, false);
    }
    return entries;
}

// Applies the checked changes to the series' settings.
void apply_changes(PhpSeriesSettings& series, const PhpSeriesChanges& changes)
{
    for (const auto& [name, on] : changes.extensions) {
        // Stores a choice only when it differs from the default. Turning a default extension off
        // stores false and turning it on again erases the entry; for any other extension, on
        // stores true and off erases. An empty value erases in both cases.
        if (on && *on != is_default_extension(name))
            series.extensions[name] = *on;
        else
            series.extensions.erase(name);
    }
    // Unlike extensions, a php.ini value is stored even when it equals the default, and so it
    // shows up in the view's `changed`.
    for (const auto& [name, value] : changes.ini) {
        if (value)
            series.ini[name] = *value;
        else
            series.ini.erase(name);
    }
}

}  // namespace

base::Result<std::string> PhpSettingsService::check_series(std::string_view series)
{
    const auto version = parse_version(series);
    // Exactly two parts: "8" and "8.5.1" are both refused.
    if (!version || version->parts.size() != 2)
        return bad_params("\"" + std::string(series) + "\" isn't a PHP series such as 8.5");
    // The reformatted text is the key for stored settings and file paths, so callers must go on
    // with this result and not with their input.
    return format_version(*version);
}

PhpSettingsService::PhpSettingsService(ConfigStore& config)
    : config_(config)
{
}

PhpSeriesView PhpSettingsService::series_view(const std::string& series, const AppConfig& settings)
{
    const std::filesystem::path& data_folder = config_.data_folder();
    PhpSeriesView view;
    // Faults in the stored settings end up in the view as problems instead of stopping it.
    const auto stored = read_php_settings(settings, &view.problems);
    const auto entry = stored.find(series);
    const PhpSeriesSettings own = entry == stored.end() ? PhpSeriesSettings{} : entry->second;
    const std::vector<InstalledRuntime> installed = list_installed_runtimes(DataFolder(data_folder).runtimes());
    const auto build = find_php_install(installed, "php", series);

    view.series = series;
    if (build)
        view.version = build->version;
    // Defaults go in first so that the series' own values can replace them in the next loop.
    for (const auto& [name, value] : default_php_ini())
        view.ini[name] = value;
    for (const auto& [name, value] : own.ini) {
        view.ini[name] = value;
        view.changed[name] = value;
    }
    view.custom_ini = custom_ini_path(data_folder, series);
    std::error_code status_error;
    view.custom_ini_exists = std::filesystem::is_regular_file(view.custom_ini, status_error);

    const auto wanted = wanted_runtimes(settings, load_project_folder, installed);
    // Goes through every installed build of the series, not only the one found above: with two
    // builds of 8.4, the users of both are joined in used_by.
    for (const InstalledRuntime& runtime : installed) {
        if (runtime.name != "php" || php_series(runtime.version) != series)
            continue;
        const auto listed = wanted.find("php/" + path_to_utf8(runtime.folder.filename()));
        if (listed != wanted.end())
            view.used_by.insert(listed->second.begin(), listed->second.end());
    }

    std::set<std::string> builtin;
    if (build) {
        const std::string probe_key = path_to_utf8(build->folder);
        // The lock is held for the lookup and later for the insert, but not while probing, so a
        // slow probe doesn't block other views. Two threads may then probe the same build at once;
        // inserting the same key twice changes nothing.
        bool failed_before = false;
        {
            std::lock_guard lock(probes_.lock);
            failed_before = probes_.failed.contains(probe_key);
        }
        if (!failed_before) {
            // The cache name carries the build's folder name, so two builds of one series keep
            // separate files beside custom.ini.
            const std::filesystem::path cache =
                view.custom_ini.parent_path() / ("known-ini-" + path_to_utf8(build->folder.filename()) + ".json");
            auto known = probe_php_install(build->folder, cache, ProbeTimeoutMs);
            if (known)
                view.known_ini = std::move(*known);
            const std::filesystem::path builtin_cache =
                cache.parent_path() / ("builtin-extensions-" + path_to_utf8(build->folder.filename()) + ".json");
            const auto compiled_in = probe_builtin_extensions(build->folder, builtin_cache, ProbeTimeoutMs);
            if (compiled_in)
                builtin.insert(compiled_in->begin(), compiled_in->end());
            // A timeout may pass, so it isn't recorded and the next view probes again. Any other
            // refusal counts as lasting.
            const auto failed_outright = [](const base::Result<std::vector<std::string>>& probe) {
                return !probe && probe.refusal().cause != std::errc::timed_out;
            };
            // One key stands for both probes: if either fails outright, later views skip both.
            // This view still uses what the other one found.
            if (failed_outright(known) || failed_outright(compiled_in)) {
                std::lock_guard lock(probes_.lock);
                probes_.failed.insert(probe_key);
            }
        }
    }
    // Comes after the probes because `builtin` decides which entries are forced on and which are
    // left out.
    view.extensions = extension_entries(own, build, builtin);
    return view;
}

base::Result<PhpSeriesView> PhpSettingsService::view(std::string_view series_text)
{
    ZEPH_TRY(auto series, check_series(series_text));
    ZEPH_TRY(auto settings, config_.read());
    return series_view(series, settings);
}

base::Result<PhpSeriesView> PhpSettingsService::change(std::string_view series_text, const PhpSeriesChanges& changes)
{
    ZEPH_TRY(auto series, check_series(series_text));
    std::optional<AppConfig> saved;
    {
        // Held from the read to the save, so that a change made by another thread in between isn't
        // overwritten with older settings. It ends with this block, before series_view starts its
        // possibly slow probes.
        const auto hold = config_.lock();
        ZEPH_TRY(auto settings, config_.read_locked());
        const auto stored = read_php_settings(settings, nullptr);
        const auto entry = stored.find(series);
        PhpSeriesSettings changed = entry == stored.end() ? PhpSeriesSettings{} : entry->second;
        apply_changes(changed, changes);
        store_php_settings(settings, series, changed);
        ZEPH_TRY_VOID(config_.save_locked(settings));
        // Carries the settings out of the locked block, so the view needs no second read.
        saved = std::move(settings);
    }
    // The view comes from what was saved, so a change that is on disk is never answered as a refusal.
    return series_view(series, *saved);
}

}  // namespace zephrakon::service
