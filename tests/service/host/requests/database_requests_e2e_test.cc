// The database requests of the real zephrakond over its channel, with Debian's MariaDB installed
// as a runtime: the server list and a project's login, the series requests, zeph db and zeph env,
// and a killed service that takes its mariadbd with it.
#include <chrono>
#include <csignal>
#include <optional>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "tests/support/channel_calls.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/process_watch.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"
#include "tests/support/zeph_run.h"

namespace zephrakon::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Each test works in a temporary home with its own data folder, instance name and ports. SetUp
// only prepares the files and the environment; the test starts the service itself, since one of
// them starts it twice over the same data folder.
class DatabaseRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        version = debian_mariadb_version();
        if (version.empty())
            FAIL() << test::missing_package("mariadb-server");
        // Cuts the version at its last dot: 10.11.19 gives the series 10.11.
        series = version.substr(0, version.rfind('.'));
        make_debian_mariadb_runtime(core::DataFolder(data).runtimes());
        // Names the series the project wants, which is why the server list is expected to show
        // shop under this server.
        home.write("sites/shop/zephrakon.json", "{\"database\": \"mariadb-" + series + "\"}\n");
        // The CRLF line ends and the existing DB_HOST are there for zeph env --write, which has to
        // keep the first and replace the second.
        home.write("sites/shop/.env", "APP_NAME=Shop\r\nDB_HOST=localhost\r\n");
        core::AppConfig config;
        config.projects.push_back(core::Project{"shop", home / "sites" / "shop", true, false, {}, {}});
        port = free_ports(1)[0];
        // Fixes the series' port in the settings, so the tests can compare an exact number and
        // query the server there directly.
        config.other["mariadb"] = {{series, {{"port", port}}}};
        // The service is a process of its own that is handed the data folder, so the settings have
        // to be on disk before it starts.
        auto saved = core::save_config(core::config_path(data), config);
        ASSERT_TRUE(saved) << saved.error();
        instance = unique_instance_value("databases");
        const auto [http, https] = free_port_pair();
        // Shared by the service and the zeph runs. HOME and XDG_DATA_HOME lead into the temporary
        // home, so paths built from them stay out of the real one.
        environment = {{"HOME", home.path().string()},
                       {"XDG_DATA_HOME", (home / "user-data").string()},
                       {"ZEPHRAKON_WEB_PORTS", std::to_string(http) + "," + std::to_string(https)}};
    }

    void TearDown() override
    {
        // There's nothing to quit when SetUp failed before a start (the optional is empty) or when
        // the process has already ended.
        if (service && !service->ended()) {
            auto connection = connect_served(service->instance());
            (void)round_trip(connection, request_text(99, "quit"));
            // The reply to quit isn't looked at; the exit code is what shows that the service shut
            // down in order.
            EXPECT_EQ(service->wait_exit(60s), 0);
        }
    }

    void start_service()
    {
        // emplace destroys the ServiceProcess of an earlier start before it makes the new one, so
        // a test may call this again after killing the service.
        service.emplace(ServiceOptions{instance, data, {}, environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
    }

    json call(const std::string& method, const json& params)
    {
        // Each call opens its own connection, so the fixed id 7 can't clash with another
        // request's. Without a reply the result is a JSON null, for which contains("result") is
        // false, so the callers' checks fail on it instead of throwing.
        auto connection = connect_served(service->instance());
        const json request = {{"v", 1}, {"id", 7}, {"method", method}, {"params", params}};
        return round_trip(connection, request.dump()).value_or(json());
    }

    // Starts the series' server on the service's side and waits until it runs: a first start
    // (with the data folder's set-up) may take longer than one request's time limit here.
    void wait_running()
    {
        const json started = call("database.server", {{"series", series}, {"action", "start"}});
        ASSERT_TRUE(started.contains("result")) << started;
        // Asks again until the list says running. A reply without a result counts as not running
        // yet, and the first server is the right one because SetUp installs just one series.
        ASSERT_TRUE(wait_until(
            [&] {
                const json listed = call("databases.list", json::object());
                return listed.contains("result") && listed["result"]["servers"][0]["state"] == "running";
            },
            180s))
            << call("databases.list", json::object());
    }

    ZephRun zeph(const std::string& arguments, const std::filesystem::path& folder)
    {
        // Adds to a copy, so the service's own environment stays as SetUp made it. The two
        // variables carry the same instance and data folder that the service gets through its
        // options.
        auto env = environment;
        env.emplace_back("ZEPHRAKON_INSTANCE", instance);
        env.emplace_back("ZEPHRAKON_DATA_DIR", data.string());
        return run_zeph(scratch.path(), folder, arguments, env);
    }

    TempFolder home;
    TempFolder scratch;
    // Members are made in the order they're declared, so home has to stand above data, which is
    // built from it.
    std::filesystem::path data = home / "data";
    std::string version;
    std::string series;
    std::string instance;
    std::uint16_t port = 0;
    std::vector<std::pair<std::string, std::string>> environment;
    // Empty until start_service. Declared last, it's destroyed first, while the folders the
    // service works in still exist.
    std::optional<ServiceProcess> service;
};

TEST_F(DatabaseRequestsTest, LoginsListsAndTheCommandLine)
{
    start_service();
    // The server is listed with its port and project before anything here has asked for it to be
    // started.
    const json listed = call("databases.list", json::object());
    ASSERT_TRUE(listed.contains("result")) << listed;
    ASSERT_EQ(listed["result"]["servers"].size(), 1u) << listed;
    EXPECT_EQ(listed["result"]["servers"][0]["port"], port);
    EXPECT_EQ(listed["result"]["servers"][0]["projects"], json({"shop"}));

    wait_running();
    const json login = call("databases.login", {{"name", "shop"}});
    ASSERT_TRUE(login.contains("result")) << login;
    const json& result = login["result"];
    EXPECT_EQ(result["port"], port);
    EXPECT_EQ(result["database"], "shop");
    EXPECT_EQ(result["env_style"], "zephcms");
    EXPECT_EQ(result["env"][0], json({"DB_TYPE", "mysql"}));
    EXPECT_EQ(result["env_file"], (home / "sites" / "shop" / ".env").string());
    const std::string password = result["password"];
    // Runs as the project's own user, so the server itself confirms the password and the right to
    // create tables in shop. Only the SELECT prints, hence the single line.
    EXPECT_EQ(mariadb_query(port, "shop", password, "CREATE TABLE shop.t (id INT); SELECT 1").out, "1\n");

    const json root = call("database.root", {{"series", series}});
    EXPECT_EQ(mariadb_query(port, "root", root["result"]["password"], "SELECT 1").out, "1\n");
    // A series needs both parts, as in 11.4; a bare 11 is refused with the text it was given.
    const json bad = call("database.root", {{"series", "11"}});
    EXPECT_EQ(bad["error"]["code"], "bad_params");
    EXPECT_EQ(bad["error"]["message"], "\"11\" isn't a MariaDB series such as 11.4");
    const json changed = call("database.root_set", {{"series", series}, {"password", "New-Root-Pass-9"}});
    EXPECT_EQ(changed["result"], json::object()) << changed;
    // Logging in with the new password proves that the change reached the server and not just the
    // answer.
    EXPECT_EQ(mariadb_query(port, "root", "New-Root-Pass-9", "SELECT 1").out, "1\n");

    const json view = call("database.get", {{"series", series}});
    ASSERT_TRUE(view.contains("result")) << view;
    EXPECT_EQ(view["result"]["version"], version);
    EXPECT_EQ(view["result"]["port"], port);
    EXPECT_EQ(view["result"]["used_by"], json({"shop"}));
    EXPECT_EQ(view["result"]["server"]["state"], "running");
    // An exact match, so the server's own databases, such as mysql, must not be listed.
    EXPECT_EQ(view["result"]["databases"], json({"shop"}));
    const json kept = call("database.set", {{"series", series}, {"keep_running", true}});
    ASSERT_TRUE(kept.contains("result")) << kept;
    // Switching keep_running on for a server that already runs doesn't restart it.
    EXPECT_EQ(kept["result"]["restarting"], false);
    EXPECT_EQ(kept["result"]["keep_running"], true);

    const auto db = zeph("db", home.path());
    EXPECT_EQ(db.code, 0u) << db.err;
    EXPECT_EQ(db.out,
              "MariaDB " + version + "  127.0.0.1:" + std::to_string(port) + "  running (keep running)  shop\n");

    // Run inside the project's folder without a name, so the project is found from the folder; the
    // write below names shop and runs from elsewhere. The password stays masked unless --show is
    // given.
    const auto shown = zeph("env", home / "sites" / "shop");
    EXPECT_EQ(shown.code, 0u) << shown.err;
    EXPECT_EQ(shown.out,
              "DB_TYPE=mysql\nDB_HOST=127.0.0.1\nDB_PORT=" + std::to_string(port) +
                  "\nDB_NAME=shop\nDB_USERNAME=shop\nDB_PASSWORD=********   (zeph env --show)\n");
    const auto written = zeph("env shop --write", home.path());
    EXPECT_EQ(written.code, 0u) << written.err;
    // APP_NAME and the CRLF line ends stay, DB_HOST changes from localhost on its own line, and
    // the five missing names are added after it, this time with the real password.
    EXPECT_EQ(read_text(home / "sites" / "shop" / ".env"),
              "APP_NAME=Shop\r\nDB_HOST=127.0.0.1\r\nDB_TYPE=mysql\r\nDB_PORT=" + std::to_string(port) +
                  "\r\nDB_NAME=shop\r\nDB_USERNAME=shop\r\nDB_PASSWORD=" + password + "\r\n");
}

TEST_F(DatabaseRequestsTest, AKilledServiceTakesItsServerAlongAndTheDataStays)
{
    start_service();
    wait_running();
    const json login = call("databases.login", {{"name", "shop"}});
    ASSERT_TRUE(login.contains("result")) << login;
    // Kept for after the restart, where the same password must still work.
    const std::string password = login["result"]["password"];
    ASSERT_EQ(mariadb_query(port, "shop", password, "CREATE TABLE shop.kept (id INT); INSERT INTO shop.kept VALUES (4)")
                  .exit_code,
              0);
    const json listed = call("databases.list", json::object());
    const SeenProcess mariadbd = SeenProcess::look(listed["result"]["servers"][0]["pid"].get<int>());
    // The pid has to be read while the service still answers. Were this process not seen running
    // first, the wait for its end below would pass without proving anything.
    ASSERT_TRUE(mariadbd.runs());

    // SIGKILL can't be caught, so the service gets no chance to stop its server itself.
    ASSERT_EQ(::kill(service->pid(), SIGKILL), 0);
    (void)service->wait_exit(10s);
    EXPECT_TRUE(wait_until([&] { return !mariadbd.runs(); }, 30s));
    // The check above doesn't end the test when it fails, so a server left behind is ended here,
    // before the second service needs its port and data.
    mariadbd.kill_if_left();

    // The series takes its own port again, even if a test beside this one held it for a while.
    start_service();
    EXPECT_TRUE(wait_until(
        [&] {
            // A reply without a result turns into null here, whose size is 0, so the size is
            // compared before the first server is read and the list is asked for again.
            const json servers = call("databases.list", json::object())["result"]["servers"];
            return servers.size() == 1 && servers[0]["port"] == port;
        },
        60s))
        << call("databases.list", json::object());
    // No start is requested after the restart: the query goes straight to the port and must find
    // the row written before the kill.
    const auto rows = mariadb_query(port, "shop", password, "SELECT id FROM shop.kept");
    EXPECT_EQ(rows.exit_code, 0) << rows.err;
    EXPECT_EQ(rows.out, "4\n");
}

}  // namespace
}  // namespace zephrakon::test
