/*
 * Ties each protocol method name to the handler that answers it, the kind of request it is and the
 * parts of the service it uses. The rows are plain data in one constant array, and method_table()
 * hands out a view of it; looking a name up and calling its handler is left to the code that takes
 * the view. The handlers come from the request headers included here, so a new method takes a
 * handler there and a row here. Where a request uses several parts of the service, their flags are
 * joined with |, some of them under a name of their own.
 */
#include "service/host/requests/method_table.h"

#include <array>

#include "core/protocol/methods.h"
#include "service/host/requests/apache_requests.h"
#include "service/host/requests/backup_requests.h"
#include "service/host/requests/certificate_requests.h"
#include "service/host/requests/database_requests.h"
#include "service/host/requests/folder_requests.h"
#include "service/host/requests/host_requests.h"
#include "service/host/requests/php_requests.h"
#include "service/host/requests/phpmyadmin_requests.h"
#include "service/host/requests/project_requests.h"
#include "service/host/requests/runtime_requests.h"
#include "service/host/requests/shared_site_requests.h"
#include "service/host/requests/template_requests.h"
#include "service/host/requests/update_requests.h"
#include "service/host/requests/web_requests.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace methods = protocol::methods;

// The backup requests read the registry, config.json and the data folder besides the backup service.
constexpr Needs BackupNeeds = Needs::backups | Needs::config | Needs::projects | Needs::data_folder;
// A removal may drop the project's database on the way.
constexpr Needs RemovalNeeds = Needs::projects | Needs::database_changes;
// The template requests list and install runtimes besides the template service.
constexpr Needs TemplateNeeds = Needs::templates | Needs::runtimes;

// A row gives the name, the handler, the kind, the needs and, for two methods, a second handler:
// ProjectsList and WebStatus hold nullptr in the first place and their handler in the fifth, so a
// caller must look before it calls. Status and Quit name no needs and keep the row type's default.
// The kind doesn't tell reading from changing: JobsCancel is status, PhpGet is work. As an example
// of needs, folders_clean_request uses config and data_folder unchecked and its row names both,
// but it tests runtimes and templates for null itself, so they aren't listed.
const std::array Methods{
    MethodRow{methods::Status, status_request, MethodKind::status},
    MethodRow{methods::RuntimesList, runtimes_list_request, MethodKind::status, Needs::runtimes},
    MethodRow{methods::RuntimesInstall, runtimes_install_request, MethodKind::work, Needs::runtimes},
    MethodRow{methods::RuntimesRemove, runtimes_remove_request, MethodKind::work, Needs::runtimes},
    MethodRow{methods::RuntimesDefault, runtimes_default_request, MethodKind::work, Needs::runtimes},
    MethodRow{methods::JobsGet, jobs_get_request, MethodKind::status, Needs::runtimes},
    MethodRow{methods::JobsCancel, jobs_cancel_request, MethodKind::status, Needs::runtimes},
    MethodRow{methods::ProjectsList, nullptr, MethodKind::status, Needs::projects, projects_list_request},
    MethodRow{methods::ProjectsAdd, projects_add_request, MethodKind::work, Needs::projects},
    MethodRow{methods::ProjectsRemove, projects_remove_request, MethodKind::work, RemovalNeeds},
    MethodRow{methods::ProjectsSet, projects_set_request, MethodKind::work, Needs::projects},
    MethodRow{methods::ProjectsUse, projects_use_request, MethodKind::work, Needs::projects},
    MethodRow{methods::ProjectsLog, projects_log_request, MethodKind::status, Needs::projects},
    MethodRow{methods::ProjectsPhp, projects_php_request, MethodKind::work, Needs::projects},
    MethodRow{methods::ProjectsRename, projects_rename_request, MethodKind::work, Needs::projects},
    MethodRow{methods::SharedGet, shared_get_request, MethodKind::status, Needs::shared_sites},
    MethodRow{methods::SharedSet, shared_set_request, MethodKind::work, Needs::shared_sites},
    MethodRow{methods::PhpGet, php_get_request, MethodKind::work, Needs::php_settings},
    MethodRow{methods::PhpSet, php_set_request, MethodKind::work, Needs::php_settings},
    MethodRow{methods::PhpCustomIni, php_custom_ini_request, MethodKind::work, Needs::php_settings},
    MethodRow{methods::PhpFinalIni, php_final_ini_request, MethodKind::work, Needs::php_settings},
    MethodRow{methods::CertsStatus, certs_status_request, MethodKind::status, Needs::certificates},
    MethodRow{methods::CertsEnsureCa, certs_ensure_ca_request, MethodKind::work, Needs::certificates},
    MethodRow{methods::CertsRemove, certs_remove_request, MethodKind::work, Needs::certificates},
    MethodRow{methods::WebStatus, nullptr, MethodKind::status, Needs::web, web_status_request},
    MethodRow{methods::WebReload, web_reload_request, MethodKind::work, Needs::web},
    MethodRow{methods::WebSettingsGet, web_settings_get_request, MethodKind::status, Needs::web_settings},
    MethodRow{methods::WebSettingsSet, web_settings_set_request, MethodKind::work, Needs::web_settings},
    MethodRow{methods::ApacheGet, apache_get_request, MethodKind::status, Needs::apache_settings},
    MethodRow{methods::ApacheSet, apache_set_request, MethodKind::work, Needs::apache_settings},
    MethodRow{methods::ApacheCustomConf, apache_custom_conf_request, MethodKind::work, Needs::apache_settings},
    MethodRow{methods::ApacheFinalConf, apache_final_conf_request, MethodKind::work, Needs::apache_settings},
    MethodRow{methods::DatabasesList, databases_list, MethodKind::status, Needs::databases},
    MethodRow{methods::DatabasesLogin, databases_login, MethodKind::work, Needs::databases | Needs::projects},
    MethodRow{methods::SharedLogin, shared_login, MethodKind::work, Needs::databases},
    MethodRow{methods::DatabaseGet, database_get, MethodKind::work, Needs::mariadb_settings | Needs::databases},
    MethodRow{methods::DatabaseSet, database_set, MethodKind::work, Needs::mariadb_settings | Needs::databases},
    MethodRow{methods::DatabaseServer, database_server, MethodKind::work, Needs::databases},
    MethodRow{methods::DatabaseCustomIni, database_custom_ini, MethodKind::work,
              Needs::mariadb_settings | Needs::databases},
    MethodRow{methods::DatabaseFinalIni, database_final_ini, MethodKind::work, Needs::databases},
    MethodRow{methods::DatabaseRoot, database_root, MethodKind::status, Needs::databases},
    MethodRow{methods::DatabaseRootSet, database_root_set, MethodKind::work, Needs::databases},
    MethodRow{methods::FoldersGet, folders_get_request, MethodKind::status, Needs::projects_folder},
    MethodRow{methods::FoldersSet, folders_set_request, MethodKind::work, Needs::projects_folder | Needs::data_folder},
    MethodRow{methods::FoldersClean, folders_clean_request, MethodKind::work, Needs::config | Needs::data_folder},
    MethodRow{methods::PhpmyadminLogin, phpmyadmin_login_request, MethodKind::work,
              Needs::web | Needs::databases | Needs::phpmyadmin | Needs::data_folder},
    MethodRow{methods::TemplatesList, templates_list_request, MethodKind::status, TemplateNeeds},
    MethodRow{methods::ProjectsCreate, projects_create_request, MethodKind::work, TemplateNeeds},
    MethodRow{methods::CreateGet, create_get_request, MethodKind::status, TemplateNeeds},
    MethodRow{methods::CreateCancel, create_cancel_request, MethodKind::status, TemplateNeeds},
    MethodRow{methods::UpdatesStatus, updates_status_request, MethodKind::status, Needs::updates},
    MethodRow{methods::UpdatesCheck, updates_check_request, MethodKind::work, Needs::updates},
    MethodRow{methods::UpdatesCancel, updates_cancel_request, MethodKind::status, Needs::updates},
    MethodRow{methods::BackupPlan, backup_plan_request, MethodKind::status, BackupNeeds},
    MethodRow{methods::BackupInspect, backup_inspect_request, MethodKind::status, BackupNeeds},
    MethodRow{methods::BackupStart, backup_start_request, MethodKind::work, BackupNeeds},
    MethodRow{methods::BackupGet, backup_get_request, MethodKind::status, BackupNeeds},
    MethodRow{methods::BackupCancel, backup_cancel_request, MethodKind::status, BackupNeeds},
    MethodRow{methods::BackupRestore, backup_restore_request, MethodKind::work, BackupNeeds},
    MethodRow{methods::ProjectsFromBackup, projects_from_backup_request, MethodKind::work, BackupNeeds},
    MethodRow{methods::Quit, quit_request, MethodKind::quit},
};

}  // namespace

// The span points into the array and owns nothing. The array lives until the program's static
// objects are destroyed, so a caller may keep the span while the service runs. Call this from
// running code, not from another source file's static initialiser: the array is const but not
// constexpr, so its declaration doesn't promise that the rows are built by then.
std::span<const MethodRow> method_table()
{
    // The array converts to a span of const rows without copying any. Its length is deduced from
    // the rows, so one added or removed above shows up here with no count to keep in step.
    return Methods;
}

}  // namespace zephrakon::service
