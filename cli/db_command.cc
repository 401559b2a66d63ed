#include "cli/db_command.h"

#include <string>

#include "cli/command_table.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "client/requests.h"
#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

constexpr std::uint32_t kDbTimeLimitMs = 60000;

std::string users_text(const json& server)
{
    std::string text;
    if (const json* projects = core::array_member(server, keys::Projects))
        for (const json& name : *projects)
            text += (text.empty() ? "" : ", ") + (name.is_string() ? name.get<std::string>() : std::string());
    if (core::bool_member(server, keys::Shared).value_or(false))
        text += (text.empty() ? "" : ", ") + std::string("shared sites");
    return text;
}

}  // namespace

void print_database_servers(const json& result, std::ostream& out)
{
    const json servers = result.is_object() ? result.value(keys::Servers, json::array()) : json::array();
    if (!servers.is_array() || servers.empty()) {
        out << "No database is in use. A project asks for one in its zephrakon.json: zeph use mariadb 11.4\n";
        return;
    }
    for (const json& server : servers) {
        out << "MariaDB " << core::text_or_empty(server, keys::Version)
            << "  127.0.0.1:" << core::int64_member_wrapped(server, keys::Port).value_or(0) << "  "
            << core::text_or_empty(server, keys::State)
            << (core::bool_member(server, keys::KeepRunning).value_or(false) ? " (keep running)" : "") << "  "
            << users_text(server) << "\n";
        if (server.is_object() && server.contains(keys::Error))
            out << "  " << core::text_or_empty(server, keys::Error) << "\n";
    }
}

int db_command(const CommandLine&, Console& console)
{
    auto service = connect_or_start_service(kDbTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const auto reply = service->call(client::requests::databases_list());
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    print_database_servers(reply->result, console.out);
    return ExitDone;
}

}  // namespace zephrakon::cli
