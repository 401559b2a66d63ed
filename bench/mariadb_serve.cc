// Serves Debian's MariaDB through the database service from a fresh data folder until it is ended
// (SIGTERM or end of input): the figures of bench/mariadb are those of the service's own relay.
// It first times the first connection to a stopped series (with the data folder's set-up) and to
// a series stopped again, each until MariaDB's greeting arrives through the public port, then
// prints "ready <public port> <internal port> <root password>" and waits.
//   mariadb_serve <data folder>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "core/secrets/secret_names.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "platform/net/loopback_sockets.h"
#include "service/database/database_service.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/wait_until.h"

namespace {

using namespace zephrakon;
using namespace std::chrono_literals;

// Milliseconds from the connection to the first byte the server sends (its greeting): with a
// limit of 0 the exchange ends at the first receive.
double first_answer_ms(std::uint16_t port)
{
    const auto started = std::chrono::steady_clock::now();
    const auto connection = platform::exchange_once(port, "", 120s, 0);
    const auto ended = std::chrono::steady_clock::now();
    if (!connection)
        return -1;
    return std::chrono::duration<double, std::milli>(ended - started).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mariadb_serve <data folder>\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    if (test::debian_mariadb_version().empty()) {
        std::fprintf(stderr, "mariadb_serve: Debian's MariaDB isn't installed\n");
        return 1;
    }
    test::make_debian_mariadb_runtime(core::DataFolder(data).runtimes());
    if (auto saved = core::save_config(core::config_path(data), core::AppConfig{}); !saved) {
        std::fprintf(stderr, "mariadb_serve: %s\n", saved.error().c_str());
        return 1;
    }
    core::SecretStore secrets(core::secrets_dir(data));
    service::DatabaseOptions options;
    options.data_folder = data;
    service::DatabaseService databases(std::move(options), secrets);
    databases.start();
    const std::vector<service::ServerStatus> servers = databases.current_servers();
    if (servers.empty()) {
        std::fprintf(stderr, "mariadb_serve: no server\n");
        return 1;
    }
    const std::string series = servers[0].series;
    const std::uint16_t port = servers[0].port;
    std::printf("first connection, with the set-up: %.0f ms\n", first_answer_ms(port));
    (void)databases.server_action(series, "stop");
    (void)test::wait_until(
        [&] {
            const auto now = databases.current_servers();
            return !now.empty() && now[0].state == service::ServerState::sleeping;
        },
        120s);
    std::printf("first connection to a stopped server: %.0f ms\n", first_answer_ms(port));
    const auto stored = databases.root_password_info(series);
    const std::string password = stored ? *stored : std::string();
    const auto now = databases.current_servers();
    const std::uint16_t internal = now.empty() ? 0 : now[0].internal_port;
    std::printf("ready %u %u %s\n", port, internal, password.c_str());
    std::fflush(stdout);
    // The relay's connections keep it running; the input ends with the script.
    std::string line;
    while (std::getline(std::cin, line)) { }
    return 0;
}
