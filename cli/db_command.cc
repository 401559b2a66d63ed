/*
 * Asks the service for its database servers and prints them as text. db_command makes the
 * connection and the single call, then hands the reply's JSON to print_database_servers, which
 * itself needs no connection.
 */
#include "cli/db_command.h"

#include <string>

#include "cli/command_table.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "client/database_replies.h"
#include "client/requests.h"

namespace zephrakon::cli {
namespace {

// Sixty seconds, handed over when the connection is made.
constexpr std::uint32_t DbTimeLimitMs = 60000;

std::string users_text(const client::DatabaseServer& server)
{
    // The separator is added only once the text holds something, so none leads the list: projects
    // a and b on a shared server give "a, b, shared sites", and a server without users gives an
    // empty text.
    std::string text;
    for (const std::string& name : server.projects)
        text += (text.empty() ? "" : ", ") + name;
    if (server.shared)
        text += (text.empty() ? "" : ", ") + std::string("shared sites");
    return text;
}

}  // namespace

void print_database_servers(const nlohmann::json& result, std::ostream& out)
{
    const std::vector<client::DatabaseServer> servers = client::read_database_servers(result);
    if (servers.empty()) {
        out << "No database is in use. A project asks for one in its zephrakon.json: zeph use mariadb 11.4\n";
        return;
    }
    for (const client::DatabaseServer& server : servers) {
        out << "MariaDB " << server.version << "  127.0.0.1:" << server.port << "  " << server.state
            << (server.keep_running ? " (keep running)" : "") << "  " << users_text(server) << "\n";
        if (server.error)
            out << "  " << *server.error << "\n";
    }
}

int db_command(const CommandLine&, Console& console)
{
    auto service = connect_or_start_service(DbTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const auto reply = service->call(client::requests::databases_list());
    // The missing reply must be tested first, because ->ok needs a value. Both cases go to the
    // same helper, which also supplies the exit code.
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    print_database_servers(reply->result, console.out);
    return ExitDone;
}

}  // namespace zephrakon::cli
