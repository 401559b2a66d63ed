/*
 * Picks the usable entries out of a JSON server list and skips malformed ones, so one bad entry
 * doesn't hide the rest.
 */
#include "service/host/wiring/phpmyadmin_servers.h"

#include "core/protocol/keys.h"

namespace zephrakon::service {
using namespace core;

namespace keys = protocol::keys;
using nlohmann::json;

std::vector<PhpMyAdminServer> phpmyadmin_servers_of(const json& servers)
{
    std::vector<PhpMyAdminServer> offered;
    const auto list = servers.is_object() ? servers.find(keys::Servers) : servers.end();
    // The object test comes first, so list is dereferenced only when the key was found.
    if (!servers.is_object() || list == servers.end() || !list->is_array())
        return offered;
    for (const json& entry : *list) {
        if (!entry.is_object())
            continue;
        const auto series = entry.find(keys::Series);
        const auto port = entry.find(keys::Port);
        // Compared at 64 bits before narrowing: 68842 would otherwise be cut to port 3306.
        if (series == entry.end() || !series->is_string() || port == entry.end() || !port->is_number_unsigned() ||
            port->get<std::uint64_t>() >= 65536)
            continue;
        offered.push_back({series->get<std::string>(), static_cast<std::uint16_t>(port->get<std::uint64_t>())});
    }
    return offered;
}

}  // namespace zephrakon::service
