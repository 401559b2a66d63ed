#include "service/host/dispatcher.h"

#include <exception>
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
    if (const std::optional<base::Refusal> missing = missing_need(service, row.needs))
        return protocol::error_reply(request.id, missing->code, missing->message);
    if (row.text_handler != nullptr) {
        std::string text;
        if (const std::optional<base::Refusal> refusal = row.text_handler(service, request.params, text))
            return protocol::error_reply(request.id, refusal->code, refusal->message);
        return protocol::result_reply_text(request.id, text);
    }
    nlohmann::json result = nlohmann::json::object();
    if (const std::optional<base::Refusal> refusal = row.handler(service, request.params, result))
        return protocol::error_reply(request.id, refusal->code, refusal->message);
    return protocol::result_reply(request.id, std::move(result));
}

// run_handler, with any exception that escapes the handler answered as an internal error. The log
// names the method and the exception's text alone: params may hold a secret.
std::string run_handler_guarded(Service& service, const MethodRow& row, const protocol::Request& request)
{
    std::string what;
    try {
        return run_handler(service, row, request);
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "an exception that isn't a standard one";
    }
    service.note(request.method + " failed with an internal error: " + what);
    return protocol::error_reply(request.id, protocol::codes::Internal,
                                 "Zephrakon couldn't answer " + request.method +
                                     " (an internal error; the service's log has its text)");
}

}  // namespace

Dispatched dispatch_request(Service& service, std::span<const MethodRow> table, const protocol::Request& request)
{
    for (const auto& row : table) {
        if (row.name != request.method)
            continue;
        if (row.kind != MethodKind::work)
            return Dispatched{run_handler_guarded(service, row, request), row.kind == MethodKind::quit};
        std::shared_lock gate(service.work_gate);
        if (service.stopping.load())
            return Dispatched{protocol::error_reply(request.id, protocol::codes::Stopping, "Zephrakon is stopping")};
        return Dispatched{run_handler_guarded(service, row, request)};
    }
    return Dispatched{protocol::error_reply(request.id, protocol::codes::UnknownMethod,
                                            "this Zephrakon doesn't know \"" + request.method + "\"")};
}

}  // namespace zephrakon::service
