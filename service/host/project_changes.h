#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "service/projects/php_settings_service.h"
#include "service/projects/project_status.h"
#include "service/projects/shared_settings.h"
#include "service/projects/shared_sites.h"
#include "service/web/web_status.h"

// The changes of the registry and of the settings that reach past them: each calls the registry
// (or the certificates), then brings the web front and the database side in line. None of those
// after-effects can turn a saved change into a refusal. Every function needs the Service's
// services over config.json (make_registry makes them); the web front and database side it lacks are skipped.
namespace zephrakon::service {

struct Service;

enum class DatabaseChoice {
    keep,  // the project's database, login and secret stay
    drop,  // they go with the project
};

enum class FolderChoice {
    keep,    // only the registered name changes
    rename,  // the project folder takes the new name too
};

enum class FolderListing {
    without_folders,  // the shared settings alone
    with_folders,     // with the www folder's sites listed
};

// The web front's part of the list: each project's entry gets its site's fields.
[[nodiscard]] base::Result<ProjectList> list_projects(Service& service);

// The registry's add, set, project_use and project_php_set, then a web reload whose site fields
// the returned entry gets, then a database reconcile.
[[nodiscard]] base::Result<ProjectStatus> add_project_to_service(Service& service, const std::filesystem::path& folder,
                                                                 const std::string& name);
[[nodiscard]] base::Result<ProjectStatus> set_project(Service& service, const std::string& name, std::optional<bool> on,
                                                      std::optional<bool> keep_running);
[[nodiscard]] base::Result<ProjectStatus> use_in_project(Service& service, const std::string& name,
                                                         const std::string& key,
                                                         const std::optional<std::string>& value);
[[nodiscard]] base::Result<ProjectStatus> set_project_php(Service& service, const std::string& name,
                                                          const ProjectPhpChanges& changes);

// What a removal answers.
struct ProjectRemoval {
    std::optional<std::filesystem::path> path;  // the folder the project had
    std::optional<bool> database_dropped;       // only when its database was to go
};

// Unregisters the project and removes its request log; with `drop`, the project is busy while its
// database is dropped first (`busy` while a rename or removal holds it; a failed drop answers its
// own refusal and the project stays registered). Needs the database side too, without which its
// method is refused first.
[[nodiscard]] base::Result<ProjectRemoval> remove_project_from_service(Service& service, const std::string& name,
                                                                       DatabaseChoice database);

// Renames the project, its logs and, with `rename`, its folder (its site off the web meanwhile);
// its site certificate goes, to be made for the new name. `busy` while a rename or removal holds it.
[[nodiscard]] base::Result<ProjectRename> rename_project(Service& service, const std::string& name,
                                                         const std::string& new_name, FolderChoice folder);

// The shared sites' settings and the web front's view of them.
struct SharedSitesState {
    SharedSitesView view;
    // The web front's shared part (an inner none before it is planned); none without a web front.
    std::optional<std::optional<WebSiteStatus>> status;
};

[[nodiscard]] base::Result<SharedSitesState> shared_sites(Service& service, FolderListing folders);
// Changes the shared sites' settings, brings the database side in line and reloads the web front,
// whose answer becomes the status.
[[nodiscard]] base::Result<SharedSitesState> set_shared_sites(Service& service, const SharedSitesChanges& changes,
                                                              FolderListing folders);

// Changes one PHP series' settings, then reloads the web front so the pools use them.
[[nodiscard]] base::Result<PhpSeriesView> set_php_series(Service& service, const std::string& series,
                                                         const PhpSeriesChanges& changes);

// Removes the authority's files (`remove_failed` when they stay), then reloads the web front so
// no site serves a certificate of it. Needs the Service's certificates.
[[nodiscard]] base::Result<void> remove_certificate_authority(Service& service);

}  // namespace zephrakon::service
