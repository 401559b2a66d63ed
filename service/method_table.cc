/*
 * Looks a request's method up in a table and answers with the matching row's handler or an error
 * reply. Only rows of kind work pass the gate and the stopping check, so status and quit are
 * answered while stopping too.
 */
#include "service/method_table.h"

#include <array>
#include <mutex>
#include <shared_mutex>

#include "core/protocol/host_codes.h"
#include "core/protocol/reply.h"
#include "service/host_requests.h"
#include "service/service.h"

namespace zephrakon::core {
namespace {

const std::array kMethods {
    MethodRow { "status", status_request, MethodKind::status },
    MethodRow { "quit", quit_request, MethodKind::quit },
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
            return Dispatched { row.handler(service, request), row.kind == MethodKind::quit };
        // Taken before stopping is read and held until the handler returns: once stopping is set,
        // whoever gets this gate exclusively knows that no work handler runs or will start.
        std::shared_lock gate(service.work_gate);
        if (service.stopping.load())
            return Dispatched { protocol::error_reply(request.id, protocol::kStoppingCode, "Zephrakon is stopping") };
        return Dispatched { row.handler(service, request) };
    }
    return Dispatched { protocol::error_reply(request.id, protocol::kUnknownMethodCode,
                                              "this Zephrakon doesn't know \"" + request.method + "\"") };
}

}  // namespace zephrakon::core
