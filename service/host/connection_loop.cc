#include "service/host/connection_loop.h"

#include <exception>

#include "core/ipc/framing.h"
#include "core/protocol/reply.h"
#include "core/system/thread_start.h"
#include "service/host/dispatcher.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The body of one connection's thread. Everything it owns (the connection, its share of the
// Service) goes before it counts itself out, so that a shutdown that sees no connection left may
// free the Service at once.
void connection_thread(std::shared_ptr<Service> owner, std::shared_ptr<ConnectionCount> count,
                       ipc::Connection connection)
{
    try {
        owner->serve_client(connection);
    } catch (...) {
        // serve_client swallows everything; nothing may leave a detached thread.
    }
    connection.close();
    owner.reset();
    count->leave();
}

// The request's reply; nullopt when an exception escaped its handler, which the log then names
// by the method and the exception's text alone (params may hold a secret).
std::optional<Dispatched> dispatch_or_note(Service& service, const protocol::Request& request)
{
    const std::string failed = request.method + " ended its connection without a reply: ";
    try {
        return dispatch_request(service, service.methods, request);
    } catch (const std::exception& error) {
        service.note(failed + error.what());
    } catch (...) {
        service.note(failed + "an exception that isn't a standard one");
    }
    return std::nullopt;
}

}  // namespace

void Service::serve_client(ipc::Connection& connection)
{
    try {
        serve_connection(connection);
    } catch (...) {
        // Anything else that throws (a handler's exception is noted and ends the loop before this)
        // ends this connection only, without a reply.
    }
    connection.close();
}

void Service::serve_connection(ipc::Connection& connection)
{
    for (;;) {
        auto text = ipc::read_message(connection);
        if (!text)
            return;
        Dispatched answer;
        auto reading = protocol::read_request(*text);
        if (reading.request) {
            auto dispatched = dispatch_or_note(*this, *reading.request);
            if (!dispatched)
                return;
            answer = std::move(*dispatched);
        } else {
            const auto& refusal = reading.request.refusal();
            answer.reply = protocol::error_reply(reading.refused_id, refusal.code, refusal.message);
        }
        if (!ipc::write_message(connection, answer.reply))
            return;
        if (answer.quit)
            begin_stop();
    }
}

void hand_over_connection(const std::shared_ptr<Service>& service, ipc::Connection connection)
{
    auto count = service->connections;
    if (!count->try_enter(MaxConnections))
        return;  // closed without a reply; the client may come again later
    auto started = core::start_detached_thread([service, count, connection = std::move(connection)]() mutable {
        connection_thread(service, count, std::move(connection));
    });
    if (started)
        return;
    // No thread: the connection closed with the thread's body; its place is given back.
    count->leave();
    service->note("a connection was closed without a reply: " + started.error());
}

}  // namespace zephrakon::service
