/*
 * Turns the database replies into plain records, so that callers handle no JSON. A server list is
 * read element by element through one helper, and a login's pairs through another. Members that
 * may be absent fall back to defaults, except where the record keeps absence itself as an
 * optional.
 */
#include "client/database_replies.h"

#include "base/encodings/json_members.h"
#include "client/reply_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

DatabaseServer read_server(const json& server)
{
    DatabaseServer read;
    read.series = base::text_or_empty(server, keys::Series);
    read.version = base::text_or_empty(server, keys::Version);
    read.port = base::int64_member_wrapped(server, keys::Port).value_or(0);
    read.state = base::text_or_empty(server, keys::State);
    read.keep_running = base::bool_member(server, keys::KeepRunning).value_or(false);
    // An element that is no text still takes a place, so the list stays as long as the one in the
    // reply.
    if (const json* projects = base::array_member(server, keys::Projects))
        for (const json& name : *projects)
            read.projects.push_back(name.is_string() ? name.get<std::string>() : std::string());
    read.shared = base::bool_member(server, keys::Shared).value_or(false);
    // Kept optional, unlike the texts above, so that an error sent as empty text differs from no
    // error.
    read.error = present_text(server, keys::Error);
    return read;
}

// Of [["DB_HOST","localhost"],["DB_PORT",3306]] only the first pair is kept, because 3306 is a
// number and not a text.
core::EnvPairs pairs_of(const json& env)
{
    core::EnvPairs pairs;
    if (!env.is_array())
        return pairs;
    for (const json& pair : env)
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
            pairs.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    return pairs;
}

}  // namespace

std::vector<DatabaseServer> read_database_servers(const json& result)
{
    std::vector<DatabaseServer> servers;
    if (const json* listed = base::array_member(result, keys::Servers))
        for (const json& server : *listed)
            servers.push_back(read_server(server));
    return servers;
}

std::optional<DatabaseEnv> read_database_env(const json& result)
{
    // Only the member's presence decides here: an "env" that is no array still gives a record,
    // with no pairs in it.
    const json* env = base::member(result, keys::Env);
    if (env == nullptr)
        return std::nullopt;
    return DatabaseEnv{pairs_of(*env), base::text_or_empty(result, keys::EnvFile)};
}

std::string read_signon_url(const json& result)
{
    return base::text_or_empty(result, keys::Url);
}

}  // namespace zephrakon::client
