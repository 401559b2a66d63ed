// zeph backup, zeph restore and zeph add --from-backup against the real zephrakond with Debian's
// MariaDB installed as a runtime: a project with files, a .env, vendor/, a link and a database
// with rows is backed up, changed, restored, restored from a doctored dump, and copied.
#include <chrono>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "core/archives/zip_archive.h"
#include "core/config_file.h"
#include "core/data_folder.h"
#include "tests/support/archive_builder.h"
#include "tests/support/channel_calls.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/free_ports.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"
#include "tests/support/zeph_run.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

class BackupCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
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
        service.emplace(ServiceOptions{instance, data, {}, environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
        const json started = call("database.server", {{"series", series}, {"action", "start"}});
        ASSERT_TRUE(started.contains("result")) << started;
        ASSERT_TRUE(wait_until(
            [&] {
                const json listed = call("databases.list", json::object());
                return listed.contains("result") && listed["result"]["servers"][0]["state"] == "running";
            },
            180s));
        const json login = call("databases.login", {{"name", "shop"}});
        ASSERT_TRUE(login.contains("result")) << login;
        password = login["result"]["password"];
        ASSERT_EQ(query("shop", "CREATE TABLE t (id INT, note TEXT); INSERT INTO t VALUES (1, 'it''s first')"), "");
    }

    void TearDown() override
    {
        if (service && !service->ended()) {
            auto connection = connect_served(service->instance());
            (void)round_trip(connection, request_text(99, "quit"));
            EXPECT_EQ(service->wait_exit(60s), 0);
        }
    }

    json call(const std::string& method, const json& params)
    {
        auto connection = connect_served(service->instance());
        const json request = {{"v", 1}, {"id", 7}, {"method", method}, {"params", params}};
        return round_trip(connection, request.dump()).value_or(json());
    }

    std::string query(const std::string& database, const std::string& sql)
    {
        return mariadb_query(port, database, password, "USE " + database + "; " + sql).out;
    }

    ZephRun zeph(const std::string& arguments)
    {
        auto env = environment;
        env.emplace_back("ZEPHRAKON_INSTANCE", instance);
        env.emplace_back("ZEPHRAKON_DATA_DIR", data.string());
        return run_zeph(scratch.path(), home.path(), arguments, env);
    }

    bool has_member(const fs::path& zip, const std::string& name)
    {
        std::string error;
        return core::read_zip_member(zip, name, 1 << 20, error).has_value();
    }

    TempFolder home;
    TempFolder scratch;
    fs::path data = home / "data";
    std::string series;
    std::string instance;
    std::string password;
    std::uint16_t port = 0;
    std::vector<std::pair<std::string, std::string>> environment;
    std::optional<ServiceProcess> service;
};

TEST_F(BackupCommandsTest, BackUpRestoreAndCopy)
{
    const fs::path zip = home / "saved/shop.zip";
    const ZephRun backed_up = zeph("backup shop --to " + zip.string());
    ASSERT_EQ(backed_up.code, 0u) << backed_up.err;
    EXPECT_NE(backed_up.out.find("Backed up shop: " + zip.string() + " ("), std::string::npos) << backed_up.out;
    EXPECT_TRUE(has_member(zip, "index.php"));
    EXPECT_TRUE(has_member(zip, ".env"));
    EXPECT_TRUE(has_member(zip, ".zephrakon/database.sql"));
    EXPECT_TRUE(has_member(zip, "zephrakon-backup.json"));
    EXPECT_FALSE(has_member(zip, "vendor/autoload.php"));
    EXPECT_FALSE(has_member(zip, "outside-link/secret.txt"));
    EXPECT_FALSE(fs::exists(home / "saved/shop.zip.part"));

    // Files and rows change; the restore brings both back and keeps today's aside.
    home.write("sites/shop/index.php", "<?php echo 'second';");
    ASSERT_EQ(query("shop", "UPDATE t SET note = 'changed'; INSERT INTO t VALUES (2, 'new')"), "");
    const ZephRun restored = zeph("restore shop " + zip.string() + " --yes --no-install");
    ASSERT_EQ(restored.code, 0u) << restored.out << restored.err;
    EXPECT_NE(restored.out.find("shop is restored from the backup."), std::string::npos) << restored.out;
    EXPECT_EQ(read_text(home / "sites/shop/index.php"), "<?php echo 'first';");
    EXPECT_EQ(query("shop", "SELECT id, note FROM t"), "1\tit's first\n");
    EXPECT_NE(read_text(home / "sites/shop/.env").find("DB_PASSWORD="), std::string::npos);
    bool aside = false;
    bool saved = false;
    for (const auto& entry : fs::directory_iterator(home / "sites"))
        aside = aside || entry.path().filename().string().starts_with("shop before restore ");
    for (const auto& entry : fs::directory_iterator(home / "saved"))
        saved = saved || entry.path().filename().string().starts_with("shop before restore ");
    EXPECT_TRUE(aside);
    EXPECT_TRUE(saved);

    // A dump with a failing statement rolls everything back and says so.
    std::string error;
    const std::string manifest = core::read_zip_member(zip, "zephrakon-backup.json", 65536, error).value();
    const fs::path failing = home / "saved/failing.zip";
    std::ofstream(failing, std::ios::binary)
        << build_zip({{"index.php", "<?php echo 'broken';"},
                      {".zephrakon/database.sql", "CREATE TABLE t (id INT);\nINSERT INTO no_such_table VALUES (1);\n"},
                      {"zephrakon-backup.json", manifest}});
    ASSERT_EQ(query("shop", "INSERT INTO t VALUES (3, 'kept')"), "");
    const ZephRun rolled_back = zeph("restore shop " + failing.string() + " --yes --no-install");
    EXPECT_EQ(rolled_back.code, 1u);
    EXPECT_NE(rolled_back.err.find("The restore failed: the database couldn't be loaded from the backup: "),
              std::string::npos)
        << rolled_back.err;
    EXPECT_NE(rolled_back.err.find("Today's files are back in place. Today's database was loaded back."),
              std::string::npos)
        << rolled_back.err;
    EXPECT_EQ(read_text(home / "sites/shop/index.php"), "<?php echo 'first';");
    EXPECT_EQ(query("shop", "SELECT id FROM t ORDER BY id"), "1\n3\n");

    // A dump holding a client command is refused and nothing changes.
    const fs::path commands = home / "saved/commands.zip";
    std::ofstream(commands, std::ios::binary)
        << build_zip({{".zephrakon/database.sql", "SELECT 1;\nsystem touch " + (home / "pwned").string() + "\n"},
                      {"zephrakon-backup.json", manifest}});
    const ZephRun refused = zeph("restore shop " + commands.string() + " --yes --database-only");
    EXPECT_EQ(refused.code, 1u);
    EXPECT_NE(refused.err.find("holds a command for the mariadb program itself (system)"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(home / "pwned"));
    EXPECT_EQ(query("shop", "SELECT id FROM t ORDER BY id"), "1\n3\n");

    // A copy with its own database and login.
    const ZephRun copied = zeph("add --from-backup " + zip.string() + " --no-install");
    ASSERT_EQ(copied.code, 0u) << copied.out << copied.err;
    EXPECT_NE(copied.out.find("Added shop-copy from the backup."), std::string::npos) << copied.out;
    EXPECT_EQ(read_text(home / "sites/shop-copy/index.php"), "<?php echo 'first';");
    const json copy_login = call("databases.login", {{"name", "shop-copy"}});
    ASSERT_TRUE(copy_login.contains("result")) << copy_login;
    EXPECT_EQ(copy_login["result"]["database"], "shop_copy");
    EXPECT_EQ(mariadb_query(port, "shop_copy", copy_login["result"]["password"], "SELECT note FROM shop_copy.t").out,
              "it's first\n");
    const json listed = call("projects.list", json::object());
    bool served = false;
    for (const json& entry : listed["result"]["projects"])
        served = served || (entry["name"] == "shop-copy" && entry.value("on", false));
    EXPECT_TRUE(served) << listed;
}

}  // namespace
}  // namespace zephrakon::test
