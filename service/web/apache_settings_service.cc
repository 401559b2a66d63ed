/*
 * Answers the Apache settings requests from config.json, the installs in the data folder and the
 * live state behind the hooks. get and set both end in describe, which builds the view from one
 * configuration. set first runs apply_changes inside the hooks' edit_config, then reloads the web
 * front, and only then describes the result. custom_conf and final_conf each make sure of a file
 * and return its path. Installs, modules and status are looked up anew for each request.
 */
#include "service/web/apache_settings_service.h"

#include <set>
#include <system_error>

#include "core/apache/apache_modules.h"
#include "core/apache/custom_conf_check.h"
#include "core/apache/custom_conf_file.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/protocol/keys.h"
#include "core/protocol/php_codes.h"
#include "core/protocol/shared_codes.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/data_folder.h"
#include "service/web/web_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;
namespace codes = protocol::codes;

constexpr std::string_view FinalHeader =
    "# What Zephrakon's shared Apache runs, written when you asked to see it: edits here are lost and do nothing.\n"
    "# Turn modules on or off in Settings > Apache; add your own lines to custom.conf beside this file.\n"
    "# {port} is the port Apache is started on.\n"
    "\n";

std::vector<InstalledRuntime> installed_runtimes(const std::filesystem::path& data_folder)
{
    return list_installed_runtimes(DataFolder(data_folder).runtimes());
}

// Without an Apache the set is empty, so any switch-on that reaches the availability check in
// apply_switch is refused. Being sorted, the set also gives describe its modules in name order.
std::set<std::string> modules_of(const std::optional<InstalledRuntime>& apache)
{
    if (!apache)
        return {};
    const std::vector<std::string> names = list_apache_modules(apache_root(apache->folder) / "modules");
    return {names.begin(), names.end()};
}

ApacheModuleView module_entry(const std::string& name, const ApacheModulePlan& plan)
{
    const ApacheModuleInfo info = classify_apache_module(name);
    // A needed module shows as on even if the plan doesn't list it; for the others the plan
    // decides.
    const bool planned = std::find(plan.modules.begin(), plan.modules.end(), name) != plan.modules.end();
    ApacheModuleView entry{name, planned || info.kind == ApacheModuleKind::needed, info.kind, info.why, info.needs, {}};
    if (const auto pulled = plan.needed_by.find(name); pulled != plan.needed_by.end())
        entry.needed_by = pulled->second;
    return entry;
}

// One module switch of apache.set, or its refusal. The switch's form was checked as it was read;
// a needed or an off module keeps no switch of its own.
base::Result<void> apply_switch(ApacheSettings& settings, const ApacheModuleSwitch& module_switch,
                                const std::set<std::string>& available)
{
    const std::string& name = module_switch.name;
    const ApacheModuleInfo info = classify_apache_module(name);
    // settings.modules holds only departures from the defaults. Null goes back to the default by
    // dropping the entry, and erasing a name that has none does nothing, so this succeeds for a
    // module that was never switched.
    if (!module_switch.on || info.kind == ApacheModuleKind::needed || info.kind == ApacheModuleKind::off) {
        settings.modules.erase(name);
        return base::succeeded();
    }
    const bool on = *module_switch.on;
    // Only switching on needs the module's file. A module can be switched off even if the Apache
    // in question lacks it.
    if (on) {
        if (available.count(name) == 0)
            return base::refused(codes::NotInstalled, "this Apache has no " + name + " module (mod_" + name + ".so)");
        // The dependencies are checked but get no entry in settings.modules; the plan made in
        // describe works out what a module pulls in. Dependencies of the needed kind aren't looked
        // up.
        for (const std::string& dependency : info.needs) {
            if (classify_apache_module(dependency).kind != ApacheModuleKind::needed && available.count(dependency) == 0)
                return base::refused(codes::NotInstalled,
                                     name + " needs " + dependency + ", which this Apache doesn't have");
        }
    }
    // A standard module switched off is stored as false and switched on again loses its entry; an
    // optional one is the reverse. Returning to the default therefore leaves no trace, and
    // apply_changes can tell a real change by comparing the settings.
    const bool by_default = info.kind == ApacheModuleKind::standard;
    if (on == by_default) {
        settings.modules.erase(name);
    } else {
        settings.modules[name] = on;
    }
    return base::succeeded();
}

}  // namespace

ApacheSettingsService::ApacheSettingsService(std::filesystem::path data_folder,
                                             std::unique_ptr<ApacheSettingsHooks> hooks)
    : data_folder_(std::move(data_folder))
    , hooks_(std::move(hooks))
{
}

base::Result<ApacheSettingsView> ApacheSettingsService::get() const
{
    ZEPH_TRY(const AppConfig config, hooks_->read_config());
    return describe(config);
}

ApacheSettingsView ApacheSettingsService::describe(const AppConfig& config) const
{
    return describe(config, installed_runtimes(data_folder_));
}

// Nothing here stops the answer: what can't be followed is gathered in `problems`, first from
// reading the settings, then the missing modules, then the version. Without an installed Apache
// the version and module list stay empty and the rest is still filled in.
ApacheSettingsView ApacheSettingsService::describe(const AppConfig& config,
                                                   const std::vector<InstalledRuntime>& installed) const
{
    std::vector<std::string> problems;
    const ApacheSettings settings = read_apache_settings(config, &problems);
    const std::optional<InstalledRuntime> in_use = find_apache_install(installed, config);

    ApacheSettingsView answer;
    if (in_use)
        answer.version = in_use->version;
    answer.chosen = settings.version;
    for (const InstalledRuntime& apache : installed_apache_versions(installed))
        answer.versions.push_back(apache.version);
    answer.custom_conf = custom_conf_path(data_folder_);
    // The error_code overload doesn't throw on a file system error; custom.conf then counts as not
    // existing.
    std::error_code ignored;
    answer.custom_conf_exists = std::filesystem::is_regular_file(answer.custom_conf, ignored);

    if (const std::string text = read_custom_conf(data_folder_); !text.empty())
        answer.custom_problems = check_custom_conf(text, DataFolder(data_folder_).web_logs()).problems;
    if (in_use) {
        const std::set<std::string> available = modules_of(in_use);
        // The plan asks about availability through the set read above, so the planning and the
        // module list below rest on the same look at the folder.
        const ApacheModulePlan plan = plan_apache_modules(
            settings.modules, [&available](const std::string& name) { return available.count(name) != 0; });
        for (const std::string& name : available)
            answer.modules.push_back(module_entry(name, plan));
        for (const std::string& name : plan.missing) {
            problems.push_back("the module " + name + " isn't in Apache " + in_use->version + ", so it's left out");
        }
    }
    // The install in use can differ from the one asked for. With 2.4.69 saved and only 2.4.62
    // installed, `version` is 2.4.62, `chosen` stays 2.4.69 and this problem explains the gap. It
    // is reported with no Apache installed too.
    if (settings.version && (!in_use || in_use->version != *settings.version))
        problems.push_back("Apache " + *settings.version + " isn't installed, so the newest is used");

    for (const auto& [name, site] : hooks_->sites_status()) {
        if (site.app && *site.app == keys::Apache)
            answer.used_by.push_back(name);
    }
    // Without a backend, `running` stays false and `refused` stays empty.
    if (const std::optional<ApacheStatus> status = hooks_->apache_status()) {
        answer.running = status->running;
        answer.refused = status->refused;
    }
    answer.problems = std::move(problems);
    return answer;
}

// Edits a copy of the settings and writes it into `config` only after the version and all switches
// have passed, so a refusal leaves `config` as it was. The version goes first because the switches
// are checked against the Apache it selects.
base::Result<bool> ApacheSettingsService::apply_changes(AppConfig& config, const ApacheSettingsChanges& changes,
                                                        const std::vector<InstalledRuntime>& installed) const
{
    // Problems in the saved settings aren't collected here; describe reports them for the saved
    // result.
    ApacheSettings settings = read_apache_settings(config, nullptr);
    const ApacheSettings before = settings;
    if (changes.version) {
        // The condition tests the inner optional. Null skips the search and clears the saved
        // choice in the assignment below.
        if (const std::optional<std::string>& wanted = *changes.version) {
            bool found = false;
            for (const InstalledRuntime& apache : installed_apache_versions(installed))
                found = found || apache.version == *wanted;
            if (!found)
                return base::refused(codes::NotInstalled, "Apache " + *wanted + " isn't installed");
        }
        settings.version = *changes.version;
    }
    if (changes.modules) {
        // The modules of the Apache the new settings would use.
        AppConfig after = config;
        // `after` is a throwaway copy carrying the new version, so the lookup finds the install
        // that the saved settings will lead to. A request for 2.4.69 with expires on is thus
        // checked against the modules of 2.4.69, not those of the version used until now.
        write_apache_settings(after, settings);
        const std::set<std::string> available = modules_of(find_apache_install(installed, after));
        for (const ApacheModuleSwitch& module_switch : *changes.modules) {
            ZEPH_TRY_VOID(apply_switch(settings, module_switch, available));
        }
    }
    // Switching on a standard module that already follows its default gives equal settings, so the
    // result is false.
    const bool changed = !(settings == before);
    write_apache_settings(config, settings);
    return changed;
}

base::Result<ApacheSettingsView> ApacheSettingsService::set(const ApacheSettingsChanges& changes)
{
    // Listing the installs before the edit keeps the folder walk out of the registry lock, which
    // is held inside edit_config.
    const std::vector<InstalledRuntime> installed = installed_runtimes(data_folder_);
    // Taken before the reload, since `restarting` is about a backend that was running when the
    // request came.
    const std::optional<ApacheStatus> before = hooks_->apache_status();
    const bool was_running = before && before->running;
    bool changed = false;
    // The edit's own result carries no value, so `changed` leaves through the captured reference.
    // A refusal goes back through edit_config and ends set before the reload.
    const auto edit = [&](AppConfig& config) -> base::Result<void> {
        ZEPH_TRY(bool applied, apply_changes(config, changes, installed));
        changed = applied;
        return base::succeeded();
    };
    ZEPH_TRY(const AppConfig saved, hooks_->edit_config(edit));
    // Called even when the settings came out the same; `changed` affects only the `restarting`
    // flag. It comes before describe, which asks for the status again.
    hooks_->reload();
    // The installs the change was checked against; the folder isn't listed again.
    ApacheSettingsView answer = describe(saved, installed);
    answer.restarting = was_running && changed;
    return answer;
}

base::Result<std::filesystem::path> ApacheSettingsService::custom_conf() const
{
    if (auto made = ensure_custom_conf(data_folder_); !made)
        return base::refused(codes::FolderUnwritable, made.error());
    return custom_conf_path(data_folder_);
}

base::Result<std::filesystem::path> ApacheSettingsService::final_conf() const
{
    // An error without text gets a general message, so the refusal always says something.
    const base::Result<std::string> text = hooks_->final_config();
    if (!text)
        return base::refused(codes::NotInstalled,
                             text.error().empty() ? std::string("Apache isn't installed") : text.error());
    const std::filesystem::path file = DataFolder(data_folder_).apache_final_conf();
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // An earlier call left the file read-only, so the owner's write permission is put back before
    // writing. On the first call there is no file yet, and that error is ignored.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                 ignored);
    if (auto written = write_text_file(file, std::string(FinalHeader) + *text); !written)
        return base::refused(codes::FolderUnwritable, written.error());
    // Takes the write permission away from everyone again, as edits would be lost at the next
    // call. If this fails, the file is still complete and its path is returned.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove, ignored);
    return file;
}

}  // namespace zephrakon::service
