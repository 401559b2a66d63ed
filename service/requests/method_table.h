#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/protocol/request.h"

namespace zephrakon::service {
using namespace core;

struct Service;

// A handler turns one request into its finished reply text. Handlers are thin: read params, call
// one service, turn its refusal or result into the reply. An exception that escapes one ends only
// that connection.
using MethodHandler = std::string (*)(Service& service, const protocol::Request& request);

enum class MethodKind {
    work,    // may start or change something: refused with `stopping` once the service is to end
    status,  // answered at any time
    quit,    // answered at any time; once its reply is written the service begins to stop
};

struct MethodRow {
    std::string_view name;
    MethodHandler handler;
    MethodKind kind;
};

// Every method the service answers, in dispatch order: `status` first and `quit` last, each request
// family between them once its handler exists. Any other name is an unknown method.
[[nodiscard]] std::span<const MethodRow> method_table();

struct Dispatched {
    std::string reply;
    bool quit = false;  // the reply answers a quit request
};

// Looks the method up in `table` (whole names, byte for byte, in order) and runs its handler.
// An unknown name gets `unknown_method`. A `work` method that arrives once the service is stopping
// gets `stopping` "Zephrakon is stopping" and runs nothing.
[[nodiscard]] Dispatched dispatch_request(Service& service, std::span<const MethodRow> table,
                                          const protocol::Request& request);

}  // namespace zephrakon::service
