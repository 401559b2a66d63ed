/*
 * Gives each test a project, a database server and a running service in temporary folders, and
 * short ways to reach them by channel call, SQL, page request or zeph. SetUp settles the series,
 * port, instance and environment before the service starts, because start_service and
 * start_database read them. The password comes from the running service, so query can be used only
 * after that. A test that kills the service calls start_service and then start_database again,
 * over the same data folder and port.
 */
#include "tests/cli/backup_e2e_fixture.h"

#include <chrono>

#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "platform/archive/zip_file.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/served_service.h"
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
        FAIL() << test::missing_package("mariadb-server");
    // Cuts the last part off the version, so 11.4.2 gives 11.4. The project file, the config and
    // the database.server call must all name this same series.
    series = version.substr(0, version.rfind('.'));
    make_debian_mariadb_runtime(core::DataFolder(data).runtimes());
    // Served pages need Debian's nginx and php-cgi.
    if (make_nginx_runtime(core::DataFolder(data).runtimes() / "nginx/debian").empty() || debian_php_version().empty())
        FAIL() << test::missing_package("nginx and php8.2-cgi");
    (void)make_debian_php_runtime(core::DataFolder(data).runtimes());
    home.write("sites/shop/zephrakon.json", "{\"database\": \"mariadb-" + series + "\"}\n");
    home.write("sites/shop/.env", "APP_NAME=Shop\nDB_DATABASE=old\n");
    home.write("sites/shop/index.php", "<?php echo 'first';");
    home.write("sites/shop/vendor/autoload.php", "<?php");
    home.write("outside/secret.txt", "secret");
    fs::create_symlink(home / "outside", home / "sites/shop/outside-link");
    core::AppConfig config;
    config.projects.push_back(core::Project{"shop", home / "sites" / "shop", true, false, {}, {}});
    config.projects_dir = home / "sites";
    // Picked once and saved in the config, since start_database waits for exactly this port and
    // query connects to it directly.
    port = free_ports(1)[0];
    config.other["mariadb"] = {{series, {{"port", port}}}};
    auto saved = core::save_config(core::config_path(data), config);
    ASSERT_TRUE(saved) << saved.error();
    instance = unique_instance_value("backups");
    const auto [http, https] = free_port_pair();
    http_port = http;
    environment = web_front_environment(home.path(), http, https);
    // A fatal assertion returns only from the helper it is in; the wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(start_service());
    ASSERT_NO_FATAL_FAILURE(start_database());
    const json login = call("databases.login", {{"name", "shop"}});
    ASSERT_TRUE(login.contains("result")) << login;
    password = login["result"]["password"];
    // The doubled apostrophe is SQL for a single one, so the note reads "it's first". Comparing
    // with an empty string also catches a failed client, as query then returns its complaint.
    ASSERT_EQ(query("shop", "CREATE TABLE t (id INT, note TEXT); INSERT INTO t VALUES (1, 'it''s first')"), "");
}

void BackupE2eTest::TearDown()
{
    // TearDown runs even when SetUp failed before there was a service, and a test may have killed
    // the one it had.
    if (service && !service->ended())
        quit_service(*service, 60s);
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
    // Running on the series' own port: right after a killed service, the old server may still
    // hold it for a moment, and the series then runs on another until it takes its own back.
    ASSERT_TRUE(wait_until(
        [&] {
            // An error reply counts as not running yet, so polling goes on. The first server is
            // the one to look at, as the config names a single series.
            const json listed = call("databases.list", json::object());
            return listed.contains("result") && listed["result"]["servers"][0]["state"] == "running" &&
                listed["result"]["servers"][0]["port"] == port;
        },
        180s))
        << call("databases.list", json::object());
}

json BackupE2eTest::call(const std::string& method, const json& params)
{
    // Needs a started service, because the instance is read from the process object.
    return call_reply(service->instance(), method, params);
}

std::string BackupE2eTest::page(const std::string& name)
{
    return http_page(name, http_port, 60);
}

std::string BackupE2eTest::query(const std::string& database, const std::string& sql)
{
    // What the client printed, and its complaint when it failed, so a failed query never reads as
    // an empty answer.
    const ProgramRun run = mariadb_query(port, database, password, "USE " + database + "; " + sql);
    return run.exit_code == 0 ? run.out : run.out + "(the client failed: " + run.err + ")";
}

std::vector<std::pair<std::string, std::string>> BackupE2eTest::zeph_environment() const
{
    // Works on a copy: the service gets its instance and data folder through ServiceOptions, while
    // zeph needs them as variables to reach the same service.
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

std::vector<std::string> BackupE2eTest::member_names(const fs::path& zip)
{
    std::vector<std::string> names;
    const auto archive = platform::ZipFile::open(zip);
    EXPECT_TRUE(archive) << zip << ": " << (archive ? "" : archive.error());
    // An archive that didn't open fails the test above and skips the loop, giving an empty list.
    // An entry that can't be read adds an empty name, so later names keep their positions.
    for (std::uint64_t index = 0; archive && index < archive->entry_count(); ++index) {
        const auto info = archive->entry_info(index);
        EXPECT_TRUE(info) << (info ? "" : info.error());
        names.push_back(info ? info->name : std::string());
    }
    return names;
}

std::vector<std::string> BackupE2eTest::names_starting(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    std::error_code ignored;
    // The error code keeps a missing folder from throwing: it gives no names, just like a folder
    // without a match. An empty prefix matches every name, and the order of the names is not
    // fixed.
    for (fs::directory_iterator entry(folder, ignored); !ignored && entry != fs::directory_iterator();
         entry.increment(ignored))
        if (entry->path().filename().string().starts_with(prefix))
            names.push_back(entry->path().filename().string());
    return names;
}

}  // namespace zephrakon::test
