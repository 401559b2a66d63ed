/*
 * Reads MariaDB replies into records and builds the request that changes a series. One reader
 * handles a server object wherever it appears: alone in a reply, in a list searched by series, or
 * inside the settings. A server that isn't there comes back as a default record with its present
 * flag off, so callers test the flag and not a pointer.
 */
#include "client/mariadb_settings.h"

#include <algorithm>

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "core/protocol/methods.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

}  // namespace

// Out-of-range numbers become 0 and are not clamped: 3306 stays 3306, while 0, 70000 and a missing
// member all give 0. The upper bound also keeps the cast to 32 bits from losing anything.
std::int32_t port_or_zero(const json& value, std::string_view key)
{
    return static_cast<std::int32_t>(base::bounded_int64_member(value, key, 1, 65535).value_or(0));
}

MariaDbServer read_mariadb_server(const json& value)
{
    MariaDbServer server;
    if (!value.is_object())
        return server;
    // Set before any member is read, so even an empty object counts as a server that is present.
    server.present = true;
    server.state = base::text_or_empty(value, keys::State);
    server.error = base::text_or_empty(value, keys::Error);
    server.port = port_or_zero(value, keys::Port);
    server.port_wanted = port_or_zero(value, keys::PortWanted);
    server.connections = port_or_zero(value, keys::Connections);
    return server;
}

// None means the reply has no "server" at all; a "server" that is no object gives a record with
// present off.
std::optional<MariaDbServer> read_mariadb_server_reply(const json& result)
{
    const json* server = base::member(result, keys::Server);
    if (server == nullptr)
        return std::nullopt;
    return read_mariadb_server(*server);
}

// The first element whose series matches exactly wins; with no match the record has present off.
MariaDbServer find_mariadb_server(const json& reply, std::string_view series)
{
    const json* servers = base::array_member(reply, keys::Servers);
    if (servers == nullptr)
        return {};
    for (const auto& element : *servers) {
        if (element.is_object() && base::text_or_empty(element, keys::Series) == series)
            return read_mariadb_server(element);
    }
    return {};
}

std::optional<MariaDbSettings> read_mariadb_settings(const json& result)
{
    if (!result.is_object())
        return std::nullopt;
    MariaDbSettings read;
    read.series = base::text_or_empty(result, keys::Series);
    // The series identifies the settings, so a reply without one gives no record, however much
    // else it holds.
    if (read.series.empty())
        return std::nullopt;
    read.version = base::text_or_empty(result, keys::Version);
    read.port = port_or_zero(result, keys::Port);
    read.keep_running = base::bool_member(result, keys::KeepRunning).value_or(false);
    read.kept_by = base::text_list_member(result, keys::KeptBy);
    read.ini = base::text_map_member(result, keys::Ini);
    read.changed = base::text_map_member(result, keys::Changed);
    read.custom_ini = base::text_or_empty(result, keys::CustomIni);
    read.custom_ini_exists = base::bool_member(result, keys::CustomIniExists).value_or(false);
    read.custom_problems = base::text_list_member(result, keys::CustomProblems);
    read.custom_keys = base::text_list_member(result, keys::CustomKeys);
    read.used_by = base::text_list_member(result, keys::UsedBy);
    read.databases = base::text_list_member(result, keys::Databases);
    read.problems = base::text_list_member(result, keys::Problems);
    read.known_options = base::text_list_member(result, keys::KnownOptions);
    // Sorted by byte value, so capitals come before small letters whatever order the reply had.
    std::sort(read.known_options.begin(), read.known_options.end());
    read.server = read_mariadb_server_reply(result).value_or(MariaDbServer{});
    read.restarting = base::bool_member(result, keys::Restarting).value_or(false);
    return read;
}

std::string read_root_password(const json& result)
{
    return base::text_or_empty(result, keys::Password);
}

namespace requests {

// Sends only what the change sets, so a member left out of the request differs from one sent as
// null.
Request mariadb_series_change(std::string_view series, const MariaDbChange& change)
{
    // The doubled braces make an object with one member, such as {"series": "11.4"}, and not an
    // array.
    json params = {{std::string(keys::Series), series}};
    if (!change.ini.empty()) {
        json ini = json::object();
        // An option without a value is sent as null, not skipped, so its name still reaches the
        // service.
        for (const auto& [key, value] : change.ini)
            ini[key] = value ? json(*value) : json(nullptr);
        params[keys::Ini] = std::move(ini);
    }
    // The port is an optional in an optional: outer empty sends no port, inner empty sends null,
    // and 3307 sends 3307.
    if (change.port)
        params[keys::Port] = *change.port ? json(**change.port) : json(nullptr);
    if (change.keep_running)
        params[keys::KeepRunning] = *change.keep_running;
    return Request{core::protocol::methods::DatabaseSet, std::move(params)};
}

}  // namespace requests
}  // namespace zephrakon::client
