#include "client/service_status.h"

#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

ServiceStatus read_service_status(const nlohmann::json& status)
{
    ServiceStatus read;
    read.version = core::text_or(status, keys::Version, "?");
    read.pid = core::int64_member_wrapped(status, keys::Pid).value_or(0);
    read.uptime_seconds = core::int64_member_wrapped(status, keys::UptimeS).value_or(0);
    read.memory_bytes = core::uint64_member(status, keys::MemoryBytes);
    return read;
}

}  // namespace zephrakon::client
