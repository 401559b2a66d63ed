// A PHP application that isn't ours installs through its own web installer: Debian's WordPress,
// copied into a project folder without Debian's /etc-reading wp-config.php, is driven with curl
// over https through the real zephrakond, nginx, a php-cgi pool and the series' MariaDB, with the
// database login the service hands out; then the installed site serves its pages and its admin.
#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "tests/support/channel_calls.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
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
using nlohmann::json;

const fs::path WordPress = "/usr/share/wordpress";

class PhpAppInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(WordPress / "wp-admin" / "setup-config.php"))
            FAIL() << test::missing_package("wordpress");
        const std::string mariadb = debian_mariadb_version();
        if (debian_php_version().empty() || mariadb.empty())
            FAIL() << test::missing_package("php8.2-cgi or mariadb-server");
        if (make_nginx_runtime(data / "runtimes" / "nginx" / "debian").empty())
            FAIL() << test::missing_package("nginx");
        (void)make_debian_php_runtime(data / "runtimes");
        (void)make_debian_mariadb_runtime(data / "runtimes");
        series = mariadb.substr(0, mariadb.rfind('.'));

        // The upstream installer's own path: no wp-config.php, so setup-config.php writes one.
        const fs::path blog = home / "sites" / "blog";
        fs::create_directories(blog.parent_path());
        const CommandResult copied =
            run_shell_command("cp -rL " + shell_quote(WordPress.string()) + " " + shell_quote(blog.string()) +
                              " 2>&1 && rm " + shell_quote((blog / "wp-config.php").string()));
        ASSERT_EQ(copied.exit_code, 0) << copied.output;
        // PHP 8.2's deprecation notices from this WordPress would come before its headers.
        home.write("sites/blog/zephrakon.json",
                   "{\"php\": \"8.2\", \"database\": \"mariadb-" + series +
                       "\", \"php_ini\": {\"display_errors\": \"Off\"}}\n");
        core::AppConfig config;
        config.projects.push_back(core::Project{"blog", blog, true, false, {}, {}});
        database_port = free_ports(1)[0];
        config.other["mariadb"] = {{series, {{"port", database_port}}}};
        auto saved = core::save_config(core::config_path(data), config);
        ASSERT_TRUE(saved) << saved.error();

        std::tie(http_port, https_port) = free_port_pair();
        ASSERT_NE(http_port, 0);
        environment = web_front_environment(home.path(), http_port, https_port);
        service.emplace(ServiceOptions{unique_instance_value("php-app"), data, {}, environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
    }

    void TearDown() override
    {
        if (service)
            quit_service(*service, 60s);
    }

    json call(const std::string& method, const json& params) { return call_reply(service->instance(), method, params); }

    std::string origin() const { return "https://blog.localhost:" + std::to_string(https_port); }

    // One request as a browser with this test's cookie jar makes it; the headers, then the body.
    std::string curl(const std::string& path, const std::string& form = "")
    {
        const std::string jar = shell_quote((home / "cookies.txt").string());
        std::string command = "curl -sS -i --max-time 60 --resolve blog.localhost:" + std::to_string(https_port) +
            ":127.0.0.1 --cacert " + shell_quote((data / "certs" / "ca.pem").string()) + " -b " + jar + " -c " + jar;
        // The form goes through a file: it carries the database password, kept off the command line.
        if (!form.empty()) {
            home.write("form.txt", form);
            command += " --data @" + shell_quote((home / "form.txt").string());
        }
        return run_shell_command(command + " " + shell_quote(origin() + path) + " 2>&1").output;
    }

    TempFolder home;
    fs::path data = home / "data";
    std::string series;
    std::uint16_t database_port = 0;
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    Environment environment;
    std::optional<ServiceProcess> service;
};

TEST_F(PhpAppInstallTest, WordPressInstallsThroughItsWebInstallerAndServesItsPages)
{
    const CommandResult trusted = zeph_for(service->instance(), data, environment, "trust");
    ASSERT_EQ(trusted.exit_code, 0) << trusted.output;
    ASSERT_TRUE(wait_until(
        [&] {
            const json sites = call_result(service->instance(), "web.status")["sites"];
            return sites.contains("blog") && sites["blog"].value("address", "") == origin();
        },
        30s))
        << call_result(service->instance(), "web.status").dump();

    // The series' first start sets up its data folder, which may outlast one request's limit.
    ASSERT_TRUE(call("database.server", {{"series", series}, {"action", "start"}}).contains("result"));
    ASSERT_TRUE(wait_until(
        [&] {
            const json listed = call("databases.list", json::object());
            return listed.contains("result") && listed["result"]["servers"][0]["state"] == "running";
        },
        180s));
    const json login = call("databases.login", {{"name", "blog"}});
    ASSERT_TRUE(login.contains("result")) << login;
    const json& database = login["result"];
    EXPECT_EQ(database["port"], database_port);

    std::string page;
    ASSERT_TRUE(
        wait_until([&] { return (page = curl("/wp-admin/setup-config.php")).find(" 200 ") != std::string::npos; }, 20s))
        << page;
    EXPECT_NE(page.find("Before getting started"), std::string::npos) << page;

    page = curl("/wp-admin/setup-config.php?step=2",
                "dbname=" + database["database"].get<std::string>() + "&uname=" + database["user"].get<std::string>() +
                    "&pwd=" + database["password"].get<std::string>() +
                    "&dbhost=127.0.0.1:" + std::to_string(database_port) + "&prefix=wp_&language=&submit=Submit");
    ASSERT_NE(page.find("install.php"), std::string::npos) << page;
    ASSERT_TRUE(fs::exists(home / "sites" / "blog" / "wp-config.php")) << page;

    page = curl("/wp-admin/install.php?step=2",
                "weblog_title=Zebra+Notes&user_name=editor"
                "&admin_password=Correct-Horse-7&admin_password2=Correct-Horse-7"
                "&pw_weak=1&admin_email=editor%40example.org&blog_public=0"
                "&Submit=Install+WordPress&language=");
    ASSERT_NE(page.find("Success!"), std::string::npos) << page;

    page = curl("/");
    EXPECT_NE(page.find(" 200 "), std::string::npos) << page;
    EXPECT_NE(page.find("Zebra Notes"), std::string::npos) << page;

    (void)curl("/wp-login.php");  // sets the test cookie the form checks for
    page = curl("/wp-login.php",
                "log=editor&pwd=Correct-Horse-7&wp-submit=Log+In&testcookie=1"
                "&redirect_to=%2Fwp-admin%2F");
    EXPECT_NE(page.find(" 302 "), std::string::npos) << page;
    page = curl("/wp-admin/");
    EXPECT_NE(page.find(" 200 "), std::string::npos) << page;
    EXPECT_NE(page.find("Dashboard"), std::string::npos) << page;

    // The tables are in the project's own database, written through its login.
    const ProgramRun tables = mariadb_query(database_port, database["user"], database["password"],
                                            "SELECT option_value FROM " + database["database"].get<std::string>() +
                                                ".wp_options WHERE option_name = 'blogname'");
    EXPECT_EQ(tables.out, "Zebra Notes\n") << tables.err;
}

}  // namespace
}  // namespace zephrakon::test
