/*
 * Puts the database service's records into JSON. server_status_json describes one server, and the
 * other two functions reuse it, for the list of servers and for a single series with its
 * databases.
 */
#include "service/host/requests/database_answers.h"

#include "core/protocol/keys.h"
#include "service/host/requests/json_or_null.h"

namespace zephrakon::service {

namespace keys = core::protocol::keys;

nlohmann::json server_status_json(const ServerStatus& status)
{
    nlohmann::json answer = {
        {keys::Series, status.series},
        {keys::Version, status.version},
        {keys::Port, status.port},
        {keys::InternalPort, status.internal_port},
        {keys::State, server_state_name(status.state)},
        {keys::Connections, status.connections},
    };
    answer[keys::Projects] = status.projects;
    answer[keys::Shared] = status.shared;
    answer[keys::KeepRunning] = status.keep_running;
    // The pid, the error and the wanted port are left out when there is nothing to tell, rather
    // than sent as null, so a reader must test for the member.
    if (status.pid)
        answer[keys::Pid] = *status.pid;
    if (!status.error.empty())
        answer[keys::Error] = status.error;
    if (status.port_wanted)
        answer[keys::PortWanted] = *status.port_wanted;
    return answer;
}

nlohmann::json servers_json(const std::vector<ServerStatus>& servers)
{
    nlohmann::json list = nlohmann::json::array();
    for (const ServerStatus& status : servers)
        list.push_back(server_status_json(status));
    return {{keys::Servers, list}};
}

nlohmann::json series_databases_json(const SeriesDatabases& listing)
{
    // Unlike those members, "server" is present even without a server, as null.
    return {{keys::Server, json_or_null(listing.server, server_status_json)}, {keys::Databases, listing.databases}};
}

}  // namespace zephrakon::service
