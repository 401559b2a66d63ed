#include "tests/cli/backup_e2e_fixture.h"

#include <chrono>

#include "core/archives/zip_archive.h"
#include "core/config_file.h"
#include "core/data_folder.h"
#include "tests/support/channel_calls.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/free_ports.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

void BackupE2eTest::SetUp()
{
    const std::string version = debian_mariadb_version();
    if (version.empty())
        GTEST_SKIP() << "Debian's MariaDB isn't installed";
    series = version.substr(0, version.rfind('.'));
    make_debian_mariadb_runtime(core::runtimes_dir(data));
    home.write("sites/shop/zephrakon.json", "{\"database\": \"mariadb-" + series + "\"}\n");
    home.write("sites/shop/.env", "APP_NAME=Shop\nDB_DATABASE=old\n");
    home.write("sites/shop/index.php", "<?php echo 'first';");
    home.write("sites/shop/vendor/autoload.php", "<?php");
    home.write("outside/secret.txt", "secret");
    fs::create_symlink(home / "outside", home / "sites/shop/outside-link");
    core::AppConfig config;
    config.projects.push_back(core::Project{"shop", home / "sites" / "shop", true, false, {}, {}});
    config.projects_dir = home / "sites";
    port = free_ports(1)[0];
    config.other["mariadb"] = {{series, {{"port", port}}}};
    std::string error;
    ASSERT_TRUE(core::save_config(core::config_path(data), config, error)) << error;
    instance = unique_instance_value("backups");
    const auto [http, https] = free_port_pair();
    environment = {{"HOME", home.path().string()},
                   {"XDG_DATA_HOME", (home / "user-data").string()},
                   {"ZEPHRAKON_WEB_PORTS", std::to_string(http) + "," + std::to_string(https)}};
    ASSERT_NO_FATAL_FAILURE(start_service());
    ASSERT_NO_FATAL_FAILURE(start_database());
    const json login = call("databases.login", {{"name", "shop"}});
    ASSERT_TRUE(login.contains("result")) << login;
    password = login["result"]["password"];
    ASSERT_EQ(query("shop", "CREATE TABLE t (id INT, note TEXT); INSERT INTO t VALUES (1, 'it''s first')"), "");
}

void BackupE2eTest::TearDown()
{
    if (service && !service->ended()) {
        auto connection = connect_served(service->instance());
        (void)round_trip(connection, request_text(99, "quit"));
        EXPECT_EQ(service->wait_exit(60s), 0);
    }
}

void BackupE2eTest::start_service()
{
    service.reset();
    service.emplace(ServiceOptions{instance, data, {}, environment, {}});
    ASSERT_TRUE(service->wait_ready()) << service->error_output();
}

void BackupE2eTest::start_database()
{
    const json started = call("database.server", {{"series", series}, {"action", "start"}});
    ASSERT_TRUE(started.contains("result")) << started;
    ASSERT_TRUE(wait_until(
        [&] {
            const json listed = call("databases.list", json::object());
            return listed.contains("result") && listed["result"]["servers"][0]["state"] == "running";
        },
        180s));
}

json BackupE2eTest::call(const std::string& method, const json& params)
{
    auto connection = connect_served(service->instance());
    const json request = {{"v", 1}, {"id", 7}, {"method", method}, {"params", params}};
    return round_trip(connection, request.dump()).value_or(json());
}

std::string BackupE2eTest::query(const std::string& database, const std::string& sql)
{
    return mariadb_query(port, database, password, "USE " + database + "; " + sql).out;
}

std::vector<std::pair<std::string, std::string>> BackupE2eTest::zeph_environment() const
{
    auto env = environment;
    env.emplace_back("ZEPHRAKON_INSTANCE", instance);
    env.emplace_back("ZEPHRAKON_DATA_DIR", data.string());
    return env;
}

ZephRun BackupE2eTest::zeph(const std::string& arguments)
{
    return run_zeph(scratch.path(), home.path(), arguments, zeph_environment());
}

RunningZeph BackupE2eTest::start_zeph(const std::string& arguments)
{
    return RunningZeph(home.path(), arguments, zeph_environment());
}

bool BackupE2eTest::has_member(const fs::path& zip, const std::string& name)
{
    std::string error;
    return core::read_zip_member(zip, name, 1 << 20, error).has_value();
}

std::vector<std::string> BackupE2eTest::names_starting(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (fs::directory_iterator entry(folder, ignored); !ignored && entry != fs::directory_iterator();
         entry.increment(ignored))
        if (entry->path().filename().string().starts_with(prefix))
            names.push_back(entry->path().filename().string());
    return names;
}

}  // namespace zephrakon::test
