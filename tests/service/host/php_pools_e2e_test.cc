// PHP through the real zephrakond: Debian's nginx and php-cgi as installed runtimes, a project with
// a PHP page and its own php_ini value. The pool holds no process until the first request, which
// gets the page over https; it sleeps after the idle time and wakes again; a custom.ini that kills
// php-cgi fails the pool until the pause is over; a settings change reloads and shows; killing the
// service leaves no php-cgi behind; a pool that can't be made shows why on its site; the shared
// sites are served through their own pool.
#include <algorithm>
#include <chrono>
#include <functional>
#include <signal.h>
#include <thread>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "platform/process/process_tree.h"
#include "tests/support/channel_calls.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/process_watch.h"
#include "tests/support/served_service.h"
#include "tests/support/service_process.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const PageScript = R"(<?php
if ($_SERVER['REQUEST_METHOD'] === 'POST') {
    echo 'hello ', htmlspecialchars($_POST['name'] ?? ''), "\n";
}
echo 'PHP ', PHP_VERSION, ' max_input_vars=', ini_get('max_input_vars'), ' memory_limit=', ini_get('memory_limit'), "\n";
)";

class PhpPoolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        php_version = debian_php_version();
        if (php_version.empty())
            FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
        if (make_nginx_runtime(data / "runtimes" / "nginx" / "debian").empty())
            FAIL() << test::missing_package("nginx");
        (void)make_debian_php_runtime(data / "runtimes");
        std::tie(http_port, https_port) = free_port_pair();
        ASSERT_NE(http_port, 0);
        home.write("sites/shop/index.php", PageScript);
        home.write(
            "sites/shop/server.php",
            "<?php echo $_SERVER['HTTP_HOST'], ' ', $_SERVER['SERVER_PORT'], ' ', $_SERVER['HTTPS'] ?? '', \"\\n\";\n");
        home.write("sites/shop/login.php",
                   "<?php header('Location: https://' . $_SERVER['HTTP_HOST'] . '/home.php');\n");
        home.write("sites/shop/zephrakon.json", R"({"php": "8.2", "php_ini": {"max_input_vars": "1234"}})");
        std::string error;
        ASSERT_TRUE(save_one_project(data, "shop", home / "sites" / "shop", error)) << error;
        environment = web_front_environment(home.path(), http_port, https_port);
        environment.emplace_back("ZEPHRAKON_IDLE_SECONDS", "2");
        environment.emplace_back("ZEPHRAKON_PHP_WORKERS", "2");
        first_pool_port = free_port_run(8);
        ASSERT_NE(first_pool_port, 0);
        environment.emplace_back("ZEPHRAKON_FIRST_POOL_PORT", std::to_string(first_pool_port));
        service.emplace(ServiceOptions{unique_instance_value("pools"), data, {}, environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
        // A pool port that another test's service took first is found taken at the next reload.
        ASSERT_TRUE(wait_until([&] { return call("web.status")["sites"]["shop"].contains("address"); }, 30s))
            << call("web.status").dump();
    }

    void TearDown() override
    {
        if (service && !service->ended()) {
            auto connection = connect_served(service->instance());
            (void)round_trip(connection, request_text(99, "quit"));
            EXPECT_EQ(service->wait_exit(30s), 0);
        }
        // Whatever a killed service left running under the data folder goes with the test.
        for (int pid : processes_working_in(data))
            ::kill(pid, SIGKILL);
    }

    nlohmann::json call(const std::string& method) { return call_result(service->instance(), method); }

    // The web status' one pool, or null.
    nlohmann::json pool()
    {
        const nlohmann::json pools = call("web.status")["pools"];
        return pools.is_array() && pools.size() == 1 ? pools[0] : nlohmann::json();
    }

    std::vector<int> php_workers() { return processes_working_in(data / "web" / "pools"); }

    // The php-cgi processes whose parent isn't one of them, in ascending order.
    std::vector<int> worker_parents()
    {
        const std::vector<int> all = php_workers();
        std::vector<int> parents;
        for (int pid : all) {
            const std::optional<platform::ProcessStatus> status = platform::read_process_status(pid);
            if (status && std::find(all.begin(), all.end(), status->parent) == all.end())
                parents.push_back(pid);
        }
        std::sort(parents.begin(), parents.end());
        return parents;
    }

    CommandResult zeph(const std::string& arguments)
    {
        return zeph_for(service->instance(), data, environment, arguments);
    }

    std::string page(bool https, const std::string& extra = "", const std::string& path = "/")
    {
        const std::string host = "shop.localhost:" + std::to_string(https ? https_port : http_port);
        return run_shell_command("curl -sS --max-time 10 --resolve " + host + ":127.0.0.1 --cacert " +
                                 shell_quote((data / "certs" / "ca.pem").string()) + " " + extra + " " +
                                 (https ? "https://" : "http://") + host + path + " 2>&1")
            .output;
    }

    std::string expected_page(const std::string& memory_limit = "512M") const
    {
        return "PHP " + php_version + " max_input_vars=1234 memory_limit=" + memory_limit + "\n";
    }

    TempFolder folder;
    TempFolder home;
    fs::path data = folder / "data";
    std::string php_version;
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    std::uint16_t first_pool_port = 0;
    Environment environment;
    std::optional<ServiceProcess> service;
};

TEST_F(PhpPoolsTest, SleepingPoolWakesOnTheFirstRequestAndSleepsWhenIdle)
{
    nlohmann::json sleeping = pool();
    ASSERT_TRUE(sleeping.is_object()) << call("web.status").dump();
    EXPECT_EQ(sleeping["state"], "sleeping");
    EXPECT_EQ(sleeping["sites"], nlohmann::json::array({"shop"}));
    // Its two workers share one port.
    EXPECT_EQ(sleeping["ports"].size(), 1u);
    // The test build searches the pool ports from where the test said, not from 9100.
    EXPECT_GE(sleeping["ports"][0], first_pool_port);
    EXPECT_LT(sleeping["ports"][0], first_pool_port + 100);
    EXPECT_FALSE(sleeping.contains("pid"));
    const nlohmann::json site = call("web.status")["sites"]["shop"];
    EXPECT_EQ(site["pool"], sleeping["key"]);
    EXPECT_EQ(site["run"], "sleeping");
    EXPECT_TRUE(php_workers().empty());

    const CommandResult trusted = zeph("trust");
    ASSERT_EQ(trusted.exit_code, 0) << trusted.output;
    EXPECT_EQ(page(true), expected_page());
    EXPECT_EQ(page(true, "-d name=zeph"), "hello zeph\n" + expected_page());
    nlohmann::json running = pool();
    EXPECT_EQ(running["state"], "running") << running.dump();
    EXPECT_EQ(running["pids"].size(), 2u);
    EXPECT_EQ(call("web.status")["sites"]["shop"]["run"], "running");
    // Each worker is a php-cgi parent and the child it serves through (the other parent may still
    // be forking it); the status names the parents.
    EXPECT_TRUE(wait_until([&] { return php_workers().size() == 4; }, 10s)) << php_workers().size();
    std::vector<int> named = running["pids"].get<std::vector<int>>();
    std::sort(named.begin(), named.end());
    EXPECT_EQ(worker_parents(), named);

    // Idle for two seconds: the workers end, the sockets stay, and the next request wakes it.
    ASSERT_TRUE(wait_until([&] { return pool()["state"] == "sleeping"; }, 30s)) << pool().dump();
    EXPECT_TRUE(wait_until([&] { return php_workers().empty(); }, 10s));
    EXPECT_FALSE(pool().contains("pids"));
    EXPECT_EQ(page(true), expected_page());
    EXPECT_EQ(pool()["state"], "running");
}

TEST_F(PhpPoolsTest, APageSeesTheAddressesHostWithItsPortAndARedirectBuiltFromItKeepsThePort)
{
    const CommandResult trusted = zeph("trust");
    ASSERT_EQ(trusted.exit_code, 0) << trusted.output;
    const std::string address = "shop.localhost:" + std::to_string(https_port);
    EXPECT_EQ(page(true, "", "/server.php"), address + " " + std::to_string(https_port) + " on\n");
    EXPECT_EQ(page(true, "-o /dev/null -w '%{redirect_url}'", "/login.php"), "https://" + address + "/home.php");
}

TEST_F(PhpPoolsTest, ABodyOverTheLimitIsToldWhichSettingToRaiseAndARaisedLimitMovesTheFront)
{
    const CommandResult trusted = zeph("trust");
    ASSERT_EQ(trusted.exit_code, 0) << trusted.output;
    // Only the body's announced size: nginx answers a body over its limit before reading it.
    const auto post_of = [&](const char* bytes) {
        return page(
            true, std::string("--http1.1 --max-time 3 -X POST -H 'Content-Length: ") + bytes + "' -w ' %{http_code}'");
    };
    const std::string too_large = "This request's body is larger than the PHP settings of shop let through (";
    const std::string raise = " MB). Raise post_max_size and upload_max_filesize, for example: zeph php shop ini "
                              "post_max_size 1G\n 413";
    EXPECT_EQ(post_of("629145600"), too_large + "512" + raise);

    const CommandResult raised = zeph("php 8.2 ini post_max_size 1G");
    ASSERT_EQ(raised.exit_code, 0) << raised.output;
    ASSERT_TRUE(wait_until(
        [&] {
            return read_text(data / "web" / "nginx.conf").find("client_max_body_size 1073741824;") != std::string::npos;
        },
        30s))
        << call("web.status").dump();
    // 600 MB now passes the front, which waits for the body that never comes.
    EXPECT_EQ(post_of("629145600").find(" 413"), std::string::npos);
    EXPECT_EQ(post_of("2147483648"), too_large + "1024" + raise);
}

TEST_F(PhpPoolsTest, ASeriesChangeReloadsAndABrokenCustomIniFailsThePoolUntilThePause)
{
    EXPECT_EQ(page(false), expected_page());
    const CommandResult changed = zeph("php 8.2 ini memory_limit 200M");
    ASSERT_EQ(changed.exit_code, 0) << changed.output;
    // On a busy machine nginx's old workers may still take a connection for a moment.
    EXPECT_TRUE(wait_until([&] { return page(false) == expected_page("200M"); }, 15s)) << call("web.status").dump();

    // php-cgi ends at once when its preload script can't be read.
    const fs::path custom = data / "php" / "8.2" / "custom.ini";
    folder.write(fs::relative(custom, folder.path()).string(),
                 "opcache.preload = " + (folder / "missing-preload.php").string() +
                     "\nopcache.preload_user = nobody\n");
    (void)call("web.reload");
    const std::string failed_message = "php-cgi stops right after starting (exit 255); see ";
    nlohmann::json failed;
    ASSERT_TRUE(wait_until(
        [&] {
            (void)page(false);
            failed = pool();
            return failed["state"] == "failed";
        },
        30s))
        << failed.dump();
    const std::string key = failed["key"];
    EXPECT_EQ(failed["error"], failed_message + key + ".php-errors.log");
    EXPECT_EQ(call("web.status")["sites"]["shop"]["run"], "failed");
    EXPECT_TRUE(wait_until([&] { return php_workers().empty(); }, 10s));
    // With the preload script in place php-cgi can run, but within the pause a request is turned
    // away at once and nothing starts; the first request after it starts the same pool again.
    folder.write("missing-preload.php", "<?php\n");
    EXPECT_NE(page(false), expected_page("200M"));
    EXPECT_EQ(pool()["state"], "failed");
    EXPECT_TRUE(php_workers().empty());
    EXPECT_TRUE(wait_until([&] { return page(false) == expected_page("200M"); }, 60s)) << pool().dump();
    EXPECT_EQ(pool()["key"], key);
    EXPECT_EQ(pool()["state"], "running");
}

TEST_F(PhpPoolsTest, APoolThatCantBeMadeShowsWhyOnItsSite)
{
    home.write("sites/shop/zephrakon.json", R"({"php": "8.2", "extensions": ["redis", "bcmath"]})");
    const nlohmann::json status = call("web.reload");
    const nlohmann::json site = status["sites"]["shop"];
    EXPECT_EQ(site["state"], "problem") << status.dump();
    EXPECT_EQ(site["problem"], "PHP " + php_version + " has no extensions bcmath, redis");
    EXPECT_FALSE(site.contains("address"));
    EXPECT_TRUE(php_workers().empty());
}

TEST_F(PhpPoolsTest, SharedSitesAreServedThroughTheirPoolWithTheFolderList)
{
    // A backslash and double quotes are file-name characters: the folder is served as it is named.
    const std::string www = "w \\ \"w\"";
    home.write(www + "/blog/index.php", "<?php echo 'blog on PHP ', PHP_VERSION, \"\\n\";\n");
    base::Result<core::AppConfig> config = core::load_config(core::config_path(data));
    ASSERT_TRUE(config) << config.error();
    config->projects.front().on = false;
    auto saved = core::save_config(core::config_path(data), *config);
    ASSERT_TRUE(saved) << saved.error();
    const nlohmann::json set =
        call_reply(service->instance(), "shared.set", {{"on", true}, {"dir", (home / www).string()}, {"web", "nginx"}});
    ASSERT_TRUE(set.contains("result")) << set.dump();
    config = core::load_config(core::config_path(data));
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(config->other["shared"]["dir"], (home / www).string());

    const nlohmann::json status = call("web.reload");
    const nlohmann::json shared = status["shared"];
    ASSERT_TRUE(shared.contains("address")) << status.dump();
    EXPECT_EQ(shared["address"], "http://localhost:" + std::to_string(http_port));
    EXPECT_EQ(shared["run"], "sleeping");
    EXPECT_EQ(status["pools"].size(), 1u) << status.dump();
    EXPECT_EQ(status["pools"][0]["sites"], nlohmann::json::array({"_shared"}));
    const auto fetch = [&](const std::string& host) {
        return run_shell_command("curl -sS --max-time 10 --resolve " + host + ":" + std::to_string(http_port) +
                                 ":127.0.0.1 http://" + host + ":" + std::to_string(http_port) + "/ 2>&1")
            .output;
    };
    // On a busy machine nginx's old workers may still take a connection for a moment.
    EXPECT_TRUE(wait_until([&] { return fetch("blog.localhost") == "blog on PHP " + php_version + "\n"; }, 15s))
        << fetch("blog.localhost");
    EXPECT_NE(fetch("localhost").find("blog"), std::string::npos);
    // The project that is off keeps its name: it doesn't reach a folder of the www folder.
    home.write(www + "/shop/index.php", "<?php echo 'not the project';\n");
    EXPECT_EQ(fetch("shop.localhost"), "There's no Zephrakon project at this address.\n");
    EXPECT_EQ(call("web.status")["shared"]["run"], "running");
}

TEST_F(PhpPoolsTest, KillingTheServiceLeavesNoPhpCgiBehind)
{
    EXPECT_EQ(page(false), expected_page());
    // The pool sleeps after two idle seconds; a machine that busy may already be ending a worker.
    ASSERT_FALSE(php_workers().empty());
    ASSERT_EQ(::kill(service->pid(), SIGKILL), 0);
    (void)service->wait_exit(10s);
    EXPECT_TRUE(wait_until([&] { return php_workers().empty(); }, 10s)) << php_workers().size();
}

}  // namespace
}  // namespace zephrakon::test
