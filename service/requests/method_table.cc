#include "service/requests/method_table.h"

#include <array>
#include <mutex>
#include <shared_mutex>

#include "core/protocol/host_codes.h"
#include "core/protocol/reply.h"
#include "service/requests/certificate_requests.h"
#include "service/requests/folder_requests.h"
#include "service/requests/host_requests.h"
#include "service/requests/php_requests.h"
#include "service/requests/project_requests.h"
#include "service/requests/runtime_requests.h"
#include "service/requests/shared_site_requests.h"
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
    MethodRow{"shared.get", shared_request, MethodKind::status},
    MethodRow{"shared.set", shared_request, MethodKind::work},
    MethodRow{"php.get", php_request, MethodKind::work},
    MethodRow{"php.set", php_request, MethodKind::work},
    MethodRow{"php.custom_ini", php_request, MethodKind::work},
    MethodRow{"php.final_ini", php_request, MethodKind::work},
    MethodRow{"certs.status", certs_request, MethodKind::status},
    MethodRow{"certs.ensure_ca", certs_request, MethodKind::work},
    MethodRow{"certs.remove", certs_request, MethodKind::work},
    MethodRow{"web.status", web_request, MethodKind::status},
    MethodRow{"web.reload", web_request, MethodKind::work},
    MethodRow{"web.settings.get", web_settings_request, MethodKind::status},
    MethodRow{"web.settings.set", web_settings_request, MethodKind::work},
    MethodRow{"folders.get", folders_get_request, MethodKind::status},
    MethodRow{"folders.set", folders_set_request, MethodKind::work},
    MethodRow{"updates.status", updates_status_request, MethodKind::status},
    MethodRow{"updates.check", updates_check_request, MethodKind::work},
    MethodRow{"updates.cancel", updates_cancel_request, MethodKind::status},
    MethodRow{"quit", quit_request, MethodKind::quit},
};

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
            return Dispatched{row.handler(service, request), row.kind == MethodKind::quit};
        std::shared_lock gate(service.work_gate);
        if (service.stopping.load())
            return Dispatched{protocol::error_reply(request.id, protocol::kStoppingCode, "Zephrakon is stopping")};
        return Dispatched{row.handler(service, request)};
    }
    return Dispatched{protocol::error_reply(request.id, protocol::kUnknownMethodCode,
                                            "this Zephrakon doesn't know \"" + request.method + "\"")};
}

}  // namespace zephrakon::service
