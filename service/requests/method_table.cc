#include "service/requests/method_table.h"

#include <array>
#include <mutex>
#include <shared_mutex>

#include "core/protocol/host_codes.h"
#include "core/protocol/reply.h"
#include "service/requests/apache_requests.h"
#include "service/requests/backup_requests.h"
#include "service/requests/certificate_requests.h"
#include "service/requests/database_requests.h"
#include "service/requests/folder_requests.h"
#include "service/requests/host_requests.h"
#include "service/requests/php_requests.h"
#include "service/requests/phpmyadmin_requests.h"
#include "service/requests/project_requests.h"
#include "service/requests/runtime_requests.h"
#include "service/requests/shared_site_requests.h"
#include "service/requests/template_requests.h"
#include "service/requests/update_requests.h"
#include "service/requests/web_requests.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

const std::array kMethods{
    MethodRow{"status", status_request, MethodKind::status},
    MethodRow{"runtimes.list", runtimes_list_request, MethodKind::status},
    MethodRow{"runtimes.install", runtimes_install_request, MethodKind::work},
    MethodRow{"runtimes.remove", runtimes_remove_request, MethodKind::work},
    MethodRow{"runtimes.default", runtimes_default_request, MethodKind::work},
    MethodRow{"jobs.get", jobs_get_request, MethodKind::status},
    MethodRow{"jobs.cancel", jobs_cancel_request, MethodKind::status},
    MethodRow{"projects.list", projects_list_request, MethodKind::status},
    MethodRow{"projects.add", projects_add_request, MethodKind::work},
    MethodRow{"projects.remove", projects_remove_request, MethodKind::work},
    MethodRow{"projects.set", projects_set_request, MethodKind::work},
    MethodRow{"projects.use", projects_use_request, MethodKind::work},
    MethodRow{"projects.log", projects_log_request, MethodKind::status},
    MethodRow{"projects.php", projects_php_request, MethodKind::work},
    MethodRow{"projects.rename", projects_rename_request, MethodKind::work},
    MethodRow{"shared.get", shared_get_request, MethodKind::status},
    MethodRow{"shared.set", shared_set_request, MethodKind::work},
    MethodRow{"php.get", php_get_request, MethodKind::work},
    MethodRow{"php.set", php_set_request, MethodKind::work},
    MethodRow{"php.custom_ini", php_custom_ini_request, MethodKind::work},
    MethodRow{"php.final_ini", php_final_ini_request, MethodKind::work},
    MethodRow{"certs.status", certs_status_request, MethodKind::status},
    MethodRow{"certs.ensure_ca", certs_ensure_ca_request, MethodKind::work},
    MethodRow{"certs.remove", certs_remove_request, MethodKind::work},
    MethodRow{"web.status", web_status_request, MethodKind::status},
    MethodRow{"web.reload", web_reload_request, MethodKind::work},
    MethodRow{"web.settings.get", web_settings_get_request, MethodKind::status},
    MethodRow{"web.settings.set", web_settings_set_request, MethodKind::work},
    MethodRow{"apache.get", apache_get_request, MethodKind::status},
    MethodRow{"apache.set", apache_set_request, MethodKind::work},
    MethodRow{"apache.custom_conf", apache_custom_conf_request, MethodKind::work},
    MethodRow{"apache.final_conf", apache_final_conf_request, MethodKind::work},
    MethodRow{"databases.list", databases_list, MethodKind::status},
    MethodRow{"databases.login", databases_login, MethodKind::work},
    MethodRow{"shared.login", shared_login, MethodKind::work},
    MethodRow{"database.get", database_get, MethodKind::work},
    MethodRow{"database.set", database_set, MethodKind::work},
    MethodRow{"database.server", database_server, MethodKind::work},
    MethodRow{"database.custom_ini", database_custom_ini, MethodKind::work},
    MethodRow{"database.final_ini", database_final_ini, MethodKind::work},
    MethodRow{"database.root", database_root, MethodKind::status},
    MethodRow{"database.root_set", database_root_set, MethodKind::work},
    MethodRow{"folders.get", folders_get_request, MethodKind::status},
    MethodRow{"folders.set", folders_set_request, MethodKind::work},
    MethodRow{"folders.clean", folders_clean_request, MethodKind::work},
    MethodRow{"phpmyadmin.login", phpmyadmin_login_request, MethodKind::work},
    MethodRow{"templates.list", templates_list_request, MethodKind::status},
    MethodRow{"projects.create", projects_create_request, MethodKind::work},
    MethodRow{"create.get", create_get_request, MethodKind::status},
    MethodRow{"create.cancel", create_cancel_request, MethodKind::status},
    MethodRow{"updates.status", updates_status_request, MethodKind::status},
    MethodRow{"updates.check", updates_check_request, MethodKind::work},
    MethodRow{"updates.cancel", updates_cancel_request, MethodKind::status},
    MethodRow{"backup.plan", backup_plan_request, MethodKind::status},
    MethodRow{"backup.inspect", backup_inspect_request, MethodKind::status},
    MethodRow{"backup.start", backup_start_request, MethodKind::work},
    MethodRow{"backup.get", backup_get_request, MethodKind::status},
    MethodRow{"backup.cancel", backup_cancel_request, MethodKind::status},
    MethodRow{"backup.restore", backup_restore_request, MethodKind::work},
    MethodRow{"projects.from_backup", projects_from_backup_request, MethodKind::work},
    MethodRow{"quit", quit_request, MethodKind::quit},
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
