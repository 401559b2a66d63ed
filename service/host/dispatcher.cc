#include "service/host/dispatcher.h"

#include <mutex>
#include <shared_mutex>

#include "core/protocol/host_codes.h"
#include "core/protocol/reply.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The one place a handler's outcome becomes a reply.
std::string run_handler(Service& service, const MethodRow& row, const protocol::Request& request)
{
    if (const std::optional<Refusal> missing = missing_need(service, row.needs))
        return protocol::error_reply(request.id, missing->code, missing->message);
    if (row.text_handler != nullptr) {
        std::string text;
        if (const std::optional<Refusal> refusal = row.text_handler(service, request.params, text))
            return protocol::error_reply(request.id, refusal->code, refusal->message);
        return protocol::result_reply_text(request.id, text);
    }
    nlohmann::json result = nlohmann::json::object();
    if (const std::optional<Refusal> refusal = row.handler(service, request.params, result))
        return protocol::error_reply(request.id, refusal->code, refusal->message);
    return protocol::result_reply(request.id, std::move(result));
}

}  // namespace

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
