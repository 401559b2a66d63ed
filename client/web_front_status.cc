#include "client/web_front_status.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

WebFrontStatus read_web_front_status(const nlohmann::json& result)
{
    WebFrontStatus read;
    read.idle_after_s = base::uint64_member(result, keys::IdleAfterS);
    const nlohmann::json* nginx = base::object_member(result, keys::Nginx);
    if (nginx == nullptr)
        return read;
    read.has_nginx = true;
    read.running = base::bool_member(*nginx, keys::Running).value_or(false);
    read.tls = base::bool_member(*nginx, keys::Tls).value_or(false);
    read.http_port = base::uint64_member(*nginx, keys::HttpPort);
    read.https_port = base::uint64_member(*nginx, keys::HttpsPort);
    return read;
}

std::optional<std::uint64_t> read_memory_bytes(const nlohmann::json& result)
{
    return base::uint64_member(result, keys::MemoryBytes);
}

}  // namespace zephrakon::client
