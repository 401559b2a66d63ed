#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "client/requests.h"
#include "client/response.h"
#include "core/ipc/connection.h"

// One open conversation with zephrakond. It knows no method: callers send a request that
// client/requests.h built. Used by one thread at a time; threads that talk to the service at once each open their
// own client.
namespace zephrakon::client {

// The last reply to a request that is sent again and again (a window's refresh), kept with its
// text so that a reply that says the same again is known without decoding it. Holds no secret:
// only replies of requests whose answers carry none are kept.
struct KeptReply {
    std::string text;                          // the reply's text after its id
    std::shared_ptr<const Response> response;  // that reply decoded
};

class ServiceClient {
public:
    // Takes the connection over; the first call carries id 1.
    explicit ServiceClient(core::ipc::Connection connection)
        : connection_(std::move(connection))
    {
    }
    ServiceClient(ServiceClient&&) = default;
    ServiceClient& operator=(ServiceClient&&) = default;

    // Sends one request and reads its reply. Every call uses up the next id, also one that fails.
    // No value when the request can't be written, no reply comes within the time limit (per piece
    // of up to 64 KiB), or the reply doesn't decode or answers another id; the connection is of
    // no further use after a failed transfer. A reply with id 0 is taken when it is an error.
    [[nodiscard]] std::optional<Response> call(std::string_view method, const nlohmann::json& params);

    // The same for a request of client/requests.h.
    [[nodiscard]] std::optional<Response> call(const Request& request) { return call(request.method, request.params); }

    // Like call; a result reply whose text after its id is `kept`'s answers kept's response itself
    // (the same object, whose id stays that of the call that decoded it), any other is decoded and
    // becomes the kept one. Null where call gives no value.
    [[nodiscard]] std::shared_ptr<const Response> call_kept(const Request& request, KeptReply& kept);

    // Closes the channel; later calls give nothing.
    void close() { connection_.close(); }

private:
    // Writes the request and reads the reply's text; none when either fails.
    [[nodiscard]] std::optional<std::string> exchange(std::int64_t id, std::string_view method,
                                                      const nlohmann::json& params);
    // The reply read back, checked against the id it answers.
    [[nodiscard]] static std::optional<Response> decoded(std::string_view text, std::int64_t id);

    core::ipc::Connection connection_;  // owned alone; closes with the client
    std::int64_t next_id_ = 1;          // never goes back
};

// Connects to the service of `instance` with a per-transfer time limit (0: none). No client, and no
// refusal, when no service is there; refused with why otherwise (an invalid instance name, a
// refused opening, a channel of another user, or one that stayed busy).
[[nodiscard]] base::Result<std::optional<ServiceClient>> connect_service(std::string_view instance,
                                                                         std::uint32_t time_limit_ms);

// True when the service of `instance` accepts a connection now; nothing is sent.
[[nodiscard]] bool service_answers(std::string_view instance);

}  // namespace zephrakon::client
