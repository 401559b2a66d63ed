/*
 * Runs the certificate steps of a removal as blocking requests to the local service, each reported
 * as an UninstallAnswer in which an empty message means no trouble. Both steps go through
 * uninstall_call, which connects, starts the service when nothing listens, and turns a missing
 * reply into a refusal with a text. The certificate has to be read before the removal step runs,
 * because a service that has deleted its authority can't name it any more.
 */
#include "window/uninstall/authority_jobs.h"

#include "client/requests.h"
#include "client/service_control.h"
#include "client/web_settings_reply.h"
#include "core/encodings/base64_hex.h"
#include "core/ipc/channel_name.h"
#include "core/protocol/certificate_codes.h"
#include "core/trust/root_store.h"

namespace zephrakon::window {

namespace {

constexpr std::uint32_t ServiceTimeLimitMs = 30000;
constexpr std::uint32_t ServiceStartWaitMs = 5000;

// A failed reply without a text falls back to its code, since an empty message in the answer would
// read as success.
std::string reply_error(const client::Response& reply)
{
    return reply.message.empty() ? reply.code : reply.message;
}

// The certificate of a certs.status result; none when the service has no authority.
void take_certificate(const nlohmann::json& result, const std::string& cant_read, UninstallAnswer& answer)
{
    const std::optional<client::CaStatus> ca = client::read_ca_member(result);
    // Without an authority both der and message stay empty, which the caller sees as nothing to
    // take out.
    if (!ca)
        return;
    auto der = core::base64_decode(ca->der);
    // Bytes that decode to nothing count as unreadable: an empty der would look like "no
    // authority", and the browsers' databases would be passed over in silence.
    if (der && !der->empty())
        answer.der = std::move(*der);
    else
        answer.message = cant_read;
}

}  // namespace

base::Result<std::optional<client::ServiceClient>> connect_for_uninstall()
{
    const std::string instance = core::ipc::instance_name();
    ZEPH_TRY(auto connected, client::connect_service(instance, ServiceTimeLimitMs));
    // Success without a client means that nothing listens, and only then is the service started; a
    // refused connection has already returned above.
    if (connected)
        return connected;
    ZEPH_TRY_VOID(client::ensure_service(instance, ServiceStartWaitMs));
    return client::connect_service(instance, ServiceTimeLimitMs);
}

namespace {

// The service's reply to `request`; refused with why the service couldn't be reached, or with
// `no_answer` when it doesn't reply.
base::Result<client::Response> uninstall_call(const client::Request& request, const std::string& no_answer)
{
    auto service = connect_for_uninstall();
    // A refusal without a text isn't passed on; it falls through to `no_answer`, like a missing
    // client or a call that gets no reply.
    if (!service && !service.error().empty())
        return std::move(service).refusal();
    auto reply = service && *service ? (*service)->call(request) : std::nullopt;
    if (!reply)
        return base::failed(no_answer);
    return std::move(*reply);
}

}  // namespace

UninstallAnswer read_ca_step(const std::string& no_answer, const std::string& cant_read)
{
    UninstallAnswer answer;
    answer.step = UninstallStep::read_ca;
    const auto reply = uninstall_call(client::requests::certificate_status(), no_answer);
    // The damaged-authority code is the one failure that leaves no message, so it doesn't hold up
    // the removal.
    if (!reply)
        answer.message = reply.error();
    else if (reply->ok)
        take_certificate(reply->result, cant_read, answer);
    else if (reply->code != core::protocol::codes::CaDamaged)
        answer.message = reply_error(*reply);
    return answer;
}

UninstallAnswer remove_ca_step(std::span<const std::uint8_t> der, const std::string& no_answer)
{
    UninstallAnswer answer;
    answer.step = UninstallStep::remove_ca;
    // An empty der skips only the databases; the service is still asked to delete its files, which
    // also covers a damaged authority.
    if (!der.empty()) {
        if (auto removed = core::untrust_ca(der); !removed) {
            answer.message = removed.error();
            return answer;
        }
    }
    const auto reply = uninstall_call(client::requests::remove_certificates(), no_answer);
    if (!reply)
        answer.message = reply.error();
    else if (!reply->ok)
        answer.message = reply_error(*reply);
    return answer;
}

}  // namespace zephrakon::window
