/*
 * Copies a status reply into a ServiceStatus, each member with its own fallback, so a bad one
 * leaves the others intact.
 */
#include "client/service_status.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

ServiceStatus read_service_status(const nlohmann::json& status)
{
    ServiceStatus read;
    read.version = base::text_or(status, keys::Version, "?");
    read.pid = base::int64_member_wrapped(status, keys::Pid).value_or(0);
    read.uptime_seconds = base::int64_member_wrapped(status, keys::UptimeS).value_or(0);
    // Kept optional, so an absent measure stays distinct from a measured 0.
    read.memory_bytes = base::uint64_member(status, keys::MemoryBytes);
    return read;
}

}  // namespace zephrakon::client
