#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "core/protocol/request.h"
#include "service/host/method_needs.h"

// The dispatcher: the rows of a method table and the one place a request becomes a reply.
namespace zephrakon::service {

struct Service;

// A handler answers one request: it reads `params` (always an object), calls one service and either
// fills `result` (the empty object to begin with) or returns the refusal that the reply carries
// instead. Every service its row needs is there. Only the dispatcher builds reply envelopes. An
// exception that escapes a handler is answered as an `internal` error and logged.
using MethodHandler = std::optional<base::Refusal> (*)(Service& service, const nlohmann::json& params,
                                                       nlohmann::json& result);

// A handler whose answer is often the same as the last one writes its result as compact JSON text
// (core::protocol::compact_json's form) into `result_text`, which it may keep and hand out again.
using TextHandler = std::optional<base::Refusal> (*)(Service& service, const nlohmann::json& params,
                                                     std::string& result_text);

enum class MethodKind {
    work,    // may start or change something: refused with `stopping` once the service is to end
    status,  // answered at any time
    quit,    // answered at any time; once its reply is written the service begins to stop
};

struct MethodRow {
    std::string_view name;
    MethodHandler handler;
    MethodKind kind;
    Needs needs = Needs::nothing;        // the services without which the handler isn't called
    TextHandler text_handler = nullptr;  // answers in place of `handler` when set
};

struct Dispatched {
    std::string reply;
    bool quit = false;  // the reply answers a quit request
};

// Looks the method up in `table` (whole names, byte for byte, in order), runs its handler and
// builds the reply from the handler's result or refusal. An unknown name gets `unknown_method`.
// A `work` method that arrives once the service is stopping gets `stopping` "Zephrakon is stopping"
// and runs nothing. A method whose row needs a service the record lacks gets `no_data_folder`
// (see missing_need) and runs nothing. A handler's exception becomes `internal` "Zephrakon couldn't answer
// <method> (an internal error; the service's log has its text)", and the log gets "<method> failed with
// an internal error: <exception's text>".
[[nodiscard]] Dispatched dispatch_request(Service& service, std::span<const MethodRow> table,
                                          const core::protocol::Request& request);

}  // namespace zephrakon::service
