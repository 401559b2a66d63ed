#include "service/host/project_changes.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/projects/project_list.h"
#include "core/protocol/certificate_codes.h"
#include "core/protocol/keys.h"
#include "core/settings/data_folder.h"
#include "service/host/busy_guard.h"
#include "service/host/project_log_moves.h"
#include "service/host/service.h"
#include "service/projects/project_logs.h"
#include "service/projects/project_registry.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// The text as a member, none when it is empty (the web front leaves such members out).
std::optional<std::string> member_text(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional(text);
}

// The members of the project's site that the web front reports, copied onto its entry.
void add_site_fields(ProjectStatus& entry, const std::map<std::string, WebSiteStatus>& sites)
{
    const auto found = sites.find(entry.name);
    if (found == sites.end())
        return;
    const WebSiteStatus& site = found->second;
    entry.site.address = member_text(site.address);
    entry.site.run = site.run;
    entry.site.error = member_text(site.error);
    if (site.state != WebSiteState::served)
        entry.site.state = site.state == WebSiteState::needs_download ? SiteState::needs_download : SiteState::problem;
    if (!site.missing.empty())
        entry.site.missing = site.missing;
    entry.site.problem = member_text(site.problem);
    entry.site.command = member_text(site.command);
}

// The web front serves the changed registry, and the entry gets its site's fields.
void reload_web(Service& service, ProjectStatus& entry)
{
    if (service.web_sites)
        add_site_fields(entry, service.web_sites->reload().sites);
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

// What follows every saved change of one project's entry.
base::Result<ProjectStatus> after_change(Service& service, base::Result<ProjectStatus> entry)
{
    if (!entry)
        return entry;
    reload_web(service, *entry);
    reconcile_databases(service);
    return entry;
}

}  // namespace

base::Result<ProjectList> list_projects(Service& service)
{
    ZEPH_TRY(auto list, service.projects->projects_list());
    if (service.web_sites) {
        const WebStatus status = service.web_sites->status();
        for (ProjectStatus& entry : list.projects)
            add_site_fields(entry, status.sites);
    }
    return list;
}

base::Result<ProjectStatus> add_project_to_service(Service& service, const std::filesystem::path& folder,
                                                   const std::string& name)
{
    base::Result<ProjectStatus> entry = service.projects->add(folder, name);
    // A project is added switched off: neither side has anything of it to serve until it is
    // switched on, so the web front needn't plan and render every site again, nor the database
    // side reconcile (an off project asks it for no server; a series' view reconciles before it lists).
    if (entry && !entry->on)
        return entry;
    return after_change(service, std::move(entry));
}

base::Result<ProjectStatus> set_project(Service& service, const std::string& name, std::optional<bool> on,
                                        std::optional<bool> keep_running)
{
    return after_change(service, service.projects->set(name, on, keep_running));
}

base::Result<ProjectStatus> use_in_project(Service& service, const std::string& name, const std::string& key,
                                           const std::optional<std::string>& value)
{
    return after_change(service, service.projects->project_use(name, key, value));
}

base::Result<ProjectStatus> set_project_php(Service& service, const std::string& name, const ProjectPhpChanges& changes)
{
    return after_change(service, service.php_settings->change_project(name, changes));
}

base::Result<ProjectRemoval> remove_project_from_service(Service& service, const std::string& name,
                                                         DatabaseChoice database)
{
    const bool drop_database = database == DatabaseChoice::drop;
    std::optional<BusyGuard> busy;
    if (drop_database) {
        ZEPH_TRY_VOID(service.projects->project_folder(name));
        busy.emplace(service, name);
        if (!busy->held())
            return busy_refusal(name);
    }
    // No login is made for the project while it goes.
    std::optional<ProjectHold> database_hold;
    if (drop_database && service.database_holds)
        database_hold.emplace(service.database_holds->hold(name, HoldReason::removing));
    // The database goes first, so that a drop that fails is answered with its reason while the
    // project is still registered and the removal can be tried again.
    std::optional<bool> dropped;
    if (drop_database) {
        ZEPH_TRY(auto settings, service.config->read());
        const Project* project = find_project(settings.projects, name);
        if (project == nullptr)
            return service.projects->project_folder(name).refusal();  // gone meanwhile: unknown_project
        ZEPH_TRY(auto drop, service.database_changes->drop(*project));
        dropped = drop;
    }
    auto folder = service.projects->project_folder(name);
    ZEPH_TRY_VOID(service.projects->remove(name));
    const ProjectRemoval result{folder ? std::optional(std::move(*folder)) : std::nullopt, dropped};
    std::error_code ignored;
    std::filesystem::remove(site_log_path(core::DataFolder(service.projects->data_folder()).web(), name), ignored);
    busy.reset();
    reload_web(service);
    reconcile_databases(service);
    return result;
}

base::Result<ProjectRename> rename_project(Service& service, const std::string& name, const std::string& new_name,
                                           FolderChoice folder)
{
    const bool rename_folder = folder == FolderChoice::rename;
    // The mark comes before the dry run: the dry run waits for the registry, which a rename holds
    // while it retries a move, and a second rename of the project should answer busy at once
    // rather than wait for the first and then find the project gone.
    const BusyGuard busy(service, name);
    if (!busy.held())
        return busy_refusal(name);
    ZEPH_TRY_VOID(service.projects->check_rename(name, new_name));
    // No login is made under the old name while it goes.
    std::optional<ProjectHold> database_hold;
    if (service.database_holds)
        database_hold.emplace(service.database_holds->hold(name, HoldReason::renaming));
    std::optional<NameHold> off_the_web;
    if (rename_folder && service.web_holds)
        off_the_web.emplace(service.web_holds->hold_name(name));
    auto renamed = service.projects->rename(name, new_name, rename_folder);
    off_the_web.reset();
    if (!renamed) {
        if (rename_folder)
            reload_web(service);
        return renamed;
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

base::Result<SharedSitesState> shared_sites(Service& service, FolderListing folders)
{
    ZEPH_TRY(auto view, service.shared_sites->settings(folders == FolderListing::with_folders));
    SharedSitesState state{std::move(view), std::nullopt};
    if (service.web_sites)
        state.status = service.web_sites->status().shared;
    return state;
}

base::Result<SharedSitesState> set_shared_sites(Service& service, const SharedSitesChanges& changes,
                                                FolderListing folders)
{
    ZEPH_TRY(auto view, service.shared_sites->change(changes, folders == FolderListing::with_folders));
    reconcile_databases(service);
    SharedSitesState state{std::move(view), std::nullopt};
    if (service.web_sites)
        state.status = service.web_sites->reload().shared;
    return state;
}

base::Result<PhpSeriesView> set_php_series(Service& service, const std::string& series, const PhpSeriesChanges& changes)
{
    auto view = service.php_settings->change(series, changes);
    if (view)
        reload_web(service);
    return view;
}

base::Result<void> remove_certificate_authority(Service& service)
{
    if (const base::Result<void> removed = service.certificates->remove_ca_files(); !removed)
        return base::refused(protocol::codes::RemoveFailed, removed.error());
    reload_web(service);
    return base::succeeded();
}

}  // namespace zephrakon::service
