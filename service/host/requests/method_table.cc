#include "service/host/requests/method_table.h"

#include <array>
#include <mutex>
#include <shared_mutex>

#include "core/protocol/host_codes.h"
#include "core/protocol/methods.h"
#include "core/protocol/reply.h"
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
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace methods = protocol::methods;

const std::array kMethods{
    MethodRow{methods::Status, status_request, MethodKind::status},
    MethodRow{methods::RuntimesList, runtimes_list_request, MethodKind::status},
    MethodRow{methods::RuntimesInstall, runtimes_install_request, MethodKind::work},
    MethodRow{methods::RuntimesRemove, runtimes_remove_request, MethodKind::work},
    MethodRow{methods::RuntimesDefault, runtimes_default_request, MethodKind::work},
    MethodRow{methods::JobsGet, jobs_get_request, MethodKind::status},
    MethodRow{methods::JobsCancel, jobs_cancel_request, MethodKind::status},
    MethodRow{methods::ProjectsList, projects_list_request, MethodKind::status},
    MethodRow{methods::ProjectsAdd, projects_add_request, MethodKind::work},
    MethodRow{methods::ProjectsRemove, projects_remove_request, MethodKind::work},
    MethodRow{methods::ProjectsSet, projects_set_request, MethodKind::work},
    MethodRow{methods::ProjectsUse, projects_use_request, MethodKind::work},
    MethodRow{methods::ProjectsLog, projects_log_request, MethodKind::status},
    MethodRow{methods::ProjectsPhp, projects_php_request, MethodKind::work},
    MethodRow{methods::ProjectsRename, projects_rename_request, MethodKind::work},
    MethodRow{methods::SharedGet, shared_get_request, MethodKind::status},
    MethodRow{methods::SharedSet, shared_set_request, MethodKind::work},
    MethodRow{methods::PhpGet, php_get_request, MethodKind::work},
    MethodRow{methods::PhpSet, php_set_request, MethodKind::work},
    MethodRow{methods::PhpCustomIni, php_custom_ini_request, MethodKind::work},
    MethodRow{methods::PhpFinalIni, php_final_ini_request, MethodKind::work},
    MethodRow{methods::CertsStatus, certs_status_request, MethodKind::status},
    MethodRow{methods::CertsEnsureCa, certs_ensure_ca_request, MethodKind::work},
    MethodRow{methods::CertsRemove, certs_remove_request, MethodKind::work},
    MethodRow{methods::WebStatus, web_status_request, MethodKind::status},
    MethodRow{methods::WebReload, web_reload_request, MethodKind::work},
    MethodRow{methods::WebSettingsGet, web_settings_get_request, MethodKind::status},
    MethodRow{methods::WebSettingsSet, web_settings_set_request, MethodKind::work},
    MethodRow{methods::ApacheGet, apache_get_request, MethodKind::status},
    MethodRow{methods::ApacheSet, apache_set_request, MethodKind::work},
    MethodRow{methods::ApacheCustomConf, apache_custom_conf_request, MethodKind::work},
    MethodRow{methods::ApacheFinalConf, apache_final_conf_request, MethodKind::work},
    MethodRow{methods::DatabasesList, databases_list, MethodKind::status},
    MethodRow{methods::DatabasesLogin, databases_login, MethodKind::work},
    MethodRow{methods::SharedLogin, shared_login, MethodKind::work},
    MethodRow{methods::DatabaseGet, database_get, MethodKind::work},
    MethodRow{methods::DatabaseSet, database_set, MethodKind::work},
    MethodRow{methods::DatabaseServer, database_server, MethodKind::work},
    MethodRow{methods::DatabaseCustomIni, database_custom_ini, MethodKind::work},
    MethodRow{methods::DatabaseFinalIni, database_final_ini, MethodKind::work},
    MethodRow{methods::DatabaseRoot, database_root, MethodKind::status},
    MethodRow{methods::DatabaseRootSet, database_root_set, MethodKind::work},
    MethodRow{methods::FoldersGet, folders_get_request, MethodKind::status},
    MethodRow{methods::FoldersSet, folders_set_request, MethodKind::work},
    MethodRow{methods::FoldersClean, folders_clean_request, MethodKind::work},
    MethodRow{methods::PhpmyadminLogin, phpmyadmin_login_request, MethodKind::work},
    MethodRow{methods::TemplatesList, templates_list_request, MethodKind::status},
    MethodRow{methods::ProjectsCreate, projects_create_request, MethodKind::work},
    MethodRow{methods::CreateGet, create_get_request, MethodKind::status},
    MethodRow{methods::CreateCancel, create_cancel_request, MethodKind::status},
    MethodRow{methods::UpdatesStatus, updates_status_request, MethodKind::status},
    MethodRow{methods::UpdatesCheck, updates_check_request, MethodKind::work},
    MethodRow{methods::UpdatesCancel, updates_cancel_request, MethodKind::status},
    MethodRow{methods::BackupPlan, backup_plan_request, MethodKind::status},
    MethodRow{methods::BackupInspect, backup_inspect_request, MethodKind::status},
    MethodRow{methods::BackupStart, backup_start_request, MethodKind::work},
    MethodRow{methods::BackupGet, backup_get_request, MethodKind::status},
    MethodRow{methods::BackupCancel, backup_cancel_request, MethodKind::status},
    MethodRow{methods::BackupRestore, backup_restore_request, MethodKind::work},
    MethodRow{methods::ProjectsFromBackup, projects_from_backup_request, MethodKind::work},
    MethodRow{methods::Quit, quit_request, MethodKind::quit},
};

// The one place a handler's outcome becomes a reply.
std::string run_handler(Service& service, const MethodRow& row, const protocol::Request& request)
{
    nlohmann::json result = nlohmann::json::object();
    if (const std::optional<ServiceRefusal> refusal = row.handler(service, request.params, result))
        return protocol::error_reply(request.id, refusal->code, refusal->message);
    return protocol::result_reply(request.id, result);
}

}  // namespace

std::span<const MethodRow> method_table()
{
    return kMethods;
}

Dispatched dispatch_request(Service& service, std::span<const MethodRow> table, const protocol::Request& request)
{
    for (const auto& row : table) {
        if (row.name != request.method)
            continue;
        if (row.kind != MethodKind::work)
            return Dispatched{run_handler(service, row, request), row.kind == MethodKind::quit};
        std::shared_lock gate(service.work_gate);
        if (service.stopping.load())
            return Dispatched{protocol::error_reply(request.id, protocol::codes::Stopping, "Zephrakon is stopping")};
        return Dispatched{run_handler(service, row, request)};
    }
    return Dispatched{protocol::error_reply(request.id, protocol::codes::UnknownMethod,
                                            "this Zephrakon doesn't know \"" + request.method + "\"")};
}

}  // namespace zephrakon::service
