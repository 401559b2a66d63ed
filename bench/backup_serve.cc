// Runs the real zephrakond from a fresh data folder under <home>/data, with Debian's MariaDB as its
// runtime and one project "shop" at <home>/sites/shop (its files are the script's), until its input
// ends; then asks it to quit. Once the project's database server runs and its login exists it
// prints "ready <instance> <internal port> <user> <database> <password>": the instance for zeph's
// ZEPHRAKON_INSTANCE, and what bench/backup's own mariadb-dump needs to reach the same server
// with the same login.
//   backup_serve <home>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "tests/support/channel_calls.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/free_ports.h"
#include "tests/support/service_process.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace {

using namespace zephrakon;
using namespace std::chrono_literals;
using nlohmann::json;
namespace fs = std::filesystem;

// Opens a new connection for each call, which is why a fixed id is enough. It returns the whole
// answer, so callers look for "result" themselves; without an answer they get a null json, which
// has no "result" either, and a refusal and a lost connection are handled alike.
json call(const std::string& instance, const std::string& method, const json& params)
{
    auto connection = test::connect_served(instance);
    const json request = {{"v", 1}, {"id", 1}, {"method", method}, {"params", params}};
    return test::round_trip(connection, request.dump()).value_or(json());
}

// Runs before the service starts, so that it finds its runtime, project and port in place. `error`
// is set only when the config can't be saved.
bool write_data_folder(const fs::path& home, const fs::path& data, const std::string& series, std::string& error)
{
    test::make_debian_mariadb_runtime(core::DataFolder(data).runtimes());
    // An ofstream creates the file but no folders, so sites/shop has to exist already.
    std::ofstream(home / "sites/shop/zephrakon.json") << "{\"database\": \"mariadb-" << series << "\"}\n";
    core::AppConfig config;
    config.projects.push_back(core::Project{"shop", home / "sites" / "shop", false, false, {}, {}});
    config.projects_dir = home / "sites";
    // Becomes an object by series, such as {"10.11": {"port": N}}, with a port that was free just
    // now, so that the server doesn't collide with a MariaDB already on this machine.
    config.other["mariadb"] = {{series, {{"port", test::free_ports(1)[0]}}}};
    auto saved = core::save_config(core::config_path(data), config);
    if (!saved)
        error = saved.error();
    return saved.ok();
}

// The project's server, once it runs: its entry of databases.list.
std::optional<json> running_server(const std::string& instance)
{
    // Filled from inside the polling lambda. It stays empty when the time runs out, so the result
    // of wait_until isn't needed.
    std::optional<json> running;
    (void)test::wait_until(
        [&] {
            const json listed = call(instance, "databases.list", json::object());
            // No answer, a refusal and an empty list all mean "not yet", and the polling goes on.
            if (!listed.contains("result") || listed["result"]["servers"].empty())
                return false;
            const json& server = listed["result"]["servers"][0];
            // Copied out, because `listed` ends with this pass of the lambda.
            if (server["state"] == "running")
                running = server;
            return running.has_value();
        },
        180s);
    return running;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: backup_serve <home>\n");
        return 2;
    }
    const fs::path home = argv[1];
    const fs::path data = home / "data";
    const std::string version = test::debian_mariadb_version();
    if (version.empty()) {
        std::fprintf(stderr, "backup_serve: Debian's MariaDB isn't installed\n");
        return 1;
    }
    // Cuts the last part off the version: 10.11.6 gives 10.11, the form used in both the project's
    // file and the config.
    const std::string series = version.substr(0, version.rfind('.'));
    std::string error;
    if (!write_data_folder(home, data, series, error)) {
        std::fprintf(stderr, "backup_serve: %s\n", error.c_str());
        return 1;
    }
    const std::string instance_value = test::unique_instance_value("bench-backup");
    const auto [http, https] = test::free_port_pair();
    // HOME and XDG_DATA_HOME point below the given folder and the web ports are free ones, so the
    // service keeps apart from the user's own files and from other servers.
    test::ServiceProcess service(
        test::ServiceOptions{instance_value,
                             data,
                             {},
                             {{"HOME", home.string()},
                              {"XDG_DATA_HOME", (home / "user-data").string()},
                              {"ZEPHRAKON_WEB_PORTS", std::to_string(http) + "," + std::to_string(https)}},
                             {}});
    if (!service.wait_ready(60s)) {
        std::fprintf(stderr, "backup_serve: zephrakond didn't start: %s\n", service.error_output().c_str());
        return 1;
    }
    const json started = call(service.instance(), "database.server", {{"series", series}, {"action", "start"}});
    // The wait of up to 180 seconds happens only when the start was accepted.
    const auto server = started.contains("result") ? running_server(service.instance()) : std::nullopt;
    // Asked for even after a failed start, so that the message below can show both answers.
    const json login = call(service.instance(), "databases.login", {{"name", "shop"}});
    if (!server || !login.contains("result")) {
        std::fprintf(stderr, "backup_serve: the database server didn't start: %s %s\n", started.dump().c_str(),
                     login.dump().c_str());
        return 1;
    }
    const json& result = login["result"];
    // One line with single spaces between the fields, for a script to split; the port is the
    // server's internal_port from databases.list.
    std::printf("ready %s %u %s %s %s\n", instance_value.c_str(), (*server)["internal_port"].get<unsigned>(),
                result["user"].get<std::string>().c_str(), result["database"].get<std::string>().c_str(),
                result["password"].get<std::string>().c_str());
    // Into a pipe, stdout is buffered in blocks; without the flush the reader would wait for a
    // line that is never sent.
    std::fflush(stdout);
    std::string line;
    // What the lines say doesn't matter; only the end of the input ends the loop.
    while (std::getline(std::cin, line)) { }
    auto connection = test::connect_served(service.instance());
    (void)test::round_trip(connection, test::request_text(99, "quit"));
    // The answer to quit is dropped, as the exit decides: 0 only if the service ends with 0 within
    // 120 seconds.
    return service.wait_exit(120s) == 0 ? 0 : 1;
}
