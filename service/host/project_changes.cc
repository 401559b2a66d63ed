#include "service/host/project_changes.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/projects/project_list.h"
#include "core/protocol/certificate_codes.h"
#include "core/protocol/keys.h"
#include "core/settings/data_folder.h"
#include "service/host/busy_guard.h"
#include "service/host/project_log_moves.h"
#include "service/host/refusals.h"
#include "service/host/service.h"
#include "service/projects/project_logs.h"
#include "service/projects/project_registry.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// The members of a site that the web front reports, copied onto a project's entry.
constexpr std::string_view kSiteFields[] = {keys::Address, keys::Run,     keys::Error,  keys::State,
                                            keys::Missing, keys::Problem, keys::Command};

void add_site_fields(ProjectStatus& entry, const nlohmann::json& sites)
{
    if (!sites.is_object())
        return;
    const auto site = sites.find(entry.name);
    if (site == sites.end() || !site->is_object())
        return;
    for (const auto field : kSiteFields) {
        if (const auto value = site->find(field); value != site->end())
            entry.site[std::string(field)] = *value;
    }
}

// The `sites` object of a web front answer, or null.
nlohmann::json sites_of(const std::optional<nlohmann::json>& answer)
{
    if (!answer || !answer->is_object() || !answer->contains(keys::Sites))
        return nullptr;
    return (*answer)[keys::Sites];
}

// The web front serves the changed registry, and the entry gets its site's fields.
void reload_web(Service& service, ProjectStatus& entry)
{
    if (service.web_sites)
        add_site_fields(entry, sites_of(service.web_sites->reload()));
}

// A reload whose answer nobody reads.
void reload_web(Service& service)
{
    if (service.web_sites)
        (void)service.web_sites->reload();
}

void reconcile_databases(Service& service)
{
    if (service.database_changes)
        service.database_changes->reconcile();
}

// The shared sites' part of a web front answer, or null.
nlohmann::json shared_status(const std::optional<nlohmann::json>& answer)
{
    const bool has_shared = answer && answer->is_object() && answer->contains(keys::Shared) &&
        (*answer)[std::string(keys::Shared)].is_object();
    return has_shared ? (*answer)[std::string(keys::Shared)] : nlohmann::json();
}

// What follows every saved change of one project's entry.
std::optional<ProjectStatus> after_change(Service& service, std::optional<ProjectStatus> entry)
{
    if (!entry)
        return std::nullopt;
    reload_web(service, *entry);
    reconcile_databases(service);
    return entry;
}

}  // namespace

std::optional<ProjectList> list_projects(Service& service, Refusal& refusal)
{
    auto list = service.projects->projects_list(refusal);
    if (!list)
        return std::nullopt;
    if (service.web_sites) {
        const nlohmann::json sites = sites_of(service.web_sites->status());
        for (ProjectStatus& entry : list->projects)
            add_site_fields(entry, sites);
    }
    return list;
}

std::optional<ProjectStatus> add_project(Service& service, const std::filesystem::path& folder, const std::string& name,
                                         Refusal& refusal)
{
    return after_change(service, service.projects->add(folder, name, refusal));
}

std::optional<ProjectStatus> set_project(Service& service, const std::string& name, std::optional<bool> on,
                                         std::optional<bool> keep_running, Refusal& refusal)
{
    return after_change(service, service.projects->set(name, on, keep_running, refusal));
}

std::optional<ProjectStatus> use_in_project(Service& service, const std::string& name, const std::string& key,
                                            const std::optional<std::string>& value, Refusal& refusal)
{
    return after_change(service, service.projects->project_use(name, key, value, refusal));
}

std::optional<ProjectStatus> set_project_php(Service& service, const std::string& name,
                                             const ProjectPhpChanges& changes, Refusal& refusal)
{
    return after_change(service, service.php_settings->change_project(name, changes, refusal));
}

std::optional<ProjectRemoval> remove_project(Service& service, const std::string& name, DatabaseChoice database,
                                             Refusal& refusal)
{
    const bool drop_database = database == DatabaseChoice::drop;
    std::optional<BusyGuard> busy;
    if (drop_database) {
        if (!service.projects->project_folder(name, refusal))
            return std::nullopt;
        if (!service.database_changes) {
            refusal = no_data_folder(kKeepsSettings);
            return std::nullopt;
        }
        busy.emplace(service, name);
        if (!busy->held()) {
            refusal = busy_refusal(name);
            return std::nullopt;
        }
    }
    // No login is made for the project while it goes.
    std::optional<ProjectHold> database_hold;
    if (drop_database && service.database_holds)
        database_hold.emplace(service.database_holds->hold(name, HoldReason::removing));
    // The database goes first, so that a drop that fails is answered with its reason while the
    // project is still registered and the removal can be tried again.
    std::optional<bool> dropped;
    if (drop_database) {
        const auto settings = service.config->read(refusal);
        if (!settings)
            return std::nullopt;
        const Project* project = find_project(settings->projects, name);
        if (project == nullptr) {
            (void)service.projects->project_folder(name, refusal);  // gone meanwhile: unknown_project
            return std::nullopt;
        }
        dropped = service.database_changes->drop(*project, refusal);
        if (!dropped)
            return std::nullopt;
    }
    const auto folder = service.projects->project_folder(name, refusal);
    if (!service.projects->remove(name, refusal))
        return std::nullopt;
    const ProjectRemoval result{folder, dropped};
    std::error_code ignored;
    std::filesystem::remove(site_log_path(core::DataFolder(service.projects->data_folder()).web(), name), ignored);
    busy.reset();
    reload_web(service);
    reconcile_databases(service);
    return result;
}

std::optional<ProjectRename> rename_project(Service& service, const std::string& name, const std::string& new_name,
                                            FolderChoice folder, Refusal& refusal)
{
    const bool rename_folder = folder == FolderChoice::rename;
    // The mark comes before the dry run: the dry run waits for the registry, which a rename holds
    // while it retries a move, and a second rename of the project should answer busy at once
    // rather than wait for the first and then find the project gone.
    const BusyGuard busy(service, name);
    if (!busy.held()) {
        refusal = busy_refusal(name);
        return std::nullopt;
    }
    if (!service.projects->check_rename(name, new_name, refusal))
        return std::nullopt;
    // No login is made under the old name while it goes.
    std::optional<ProjectHold> database_hold;
    if (service.database_holds)
        database_hold.emplace(service.database_holds->hold(name, HoldReason::renaming));
    std::optional<NameHold> off_the_web;
    if (rename_folder && service.web_holds)
        off_the_web.emplace(service.web_holds->hold_name(name));
    auto renamed = service.projects->rename(name, new_name, rename_folder, refusal);
    off_the_web.reset();
    if (!renamed) {
        if (rename_folder)
            reload_web(service);
        return std::nullopt;
    }
    const std::filesystem::path& data_folder = service.projects->data_folder();
    move_project_logs(data_folder, name, new_name);
    reload_web(service, renamed->status);
    // The web front may have written to the old logs until its reload.
    move_project_logs(data_folder, name, new_name);
    if (service.certificates)
        (void)service.certificates->remove_site_certificate(name);
    reconcile_databases(service);
    return renamed;
}

std::optional<SharedSitesState> shared_sites(Service& service, FolderListing folders, Refusal& refusal)
{
    auto view = service.shared_sites->settings(refusal, folders == FolderListing::with_folders);
    if (!view)
        return std::nullopt;
    SharedSitesState state{std::move(*view), std::nullopt};
    if (service.web_sites)
        state.status = shared_status(service.web_sites->status());
    return state;
}

std::optional<SharedSitesState> set_shared_sites(Service& service, const SharedSitesChanges& changes,
                                                 FolderListing folders, Refusal& refusal)
{
    auto view = service.shared_sites->change(changes, refusal, folders == FolderListing::with_folders);
    if (!view)
        return std::nullopt;
    reconcile_databases(service);
    SharedSitesState state{std::move(*view), std::nullopt};
    if (service.web_sites)
        state.status = shared_status(service.web_sites->reload());
    return state;
}

std::optional<PhpSeriesView> set_php_series(Service& service, const std::string& series,
                                            const PhpSeriesChanges& changes, Refusal& refusal)
{
    auto view = service.php_settings->change(series, changes, refusal);
    if (view)
        reload_web(service);
    return view;
}

bool remove_certificate_authority(Service& service, Refusal& refusal)
{
    if (const Result<void> removed = service.certificates->remove_ca_files(); !removed) {
        refusal = refused(protocol::codes::RemoveFailed, removed.error());
        return false;
    }
    reload_web(service);
    return true;
}

}  // namespace zephrakon::service
