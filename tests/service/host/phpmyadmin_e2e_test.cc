// phpMyAdmin through the real zephrakond: installed from the local runtime feed, served by Debian's
// nginx and its own php-cgi pool over https, with Debian's MariaDB as two series. The address of
// phpmyadmin.login, followed with curl, lands signed in as the project's login seeing only its
// database (a table's browse view and a query from the SQL tab work), or as root seeing every
// database; it works once; headless Chromium lands signed in too; both series are offered as servers.
#include <chrono>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "tests/support/channel_calls.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/free_ports.h"
#include "tests/support/headless_browsers.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/runtime_feed.h"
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

// Another series served by the same Debian programs.
constexpr const char* OtherVersion = "10.6.99";

// Every process's command line that holds `text`.
std::vector<std::string> command_lines_holding(const std::string& text)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        std::string line = read_text(entry.path() / "cmdline");
        if (line.find(text) != std::string::npos)
            found.push_back(entry.path().filename().string() + ": " + line);
    }
    return found;
}

class PhpMyAdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef ZEPHRAKON_TEST_OVERRIDES
        GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON installs from the local feed";
#endif
        const std::string version = debian_mariadb_version();
        if (debian_php_version().empty() || version.empty())
            FAIL() << test::missing_package("php8.2-cgi or mariadb-server");
        if (make_nginx_runtime(data / "runtimes" / "nginx" / "debian").empty())
            FAIL() << test::missing_package("nginx");
        RuntimeFeed::Options options;
        options.runtimes = "phpmyadmin";
        std::string error;
        feed = RuntimeFeed::start(options, error);
        ASSERT_NE(feed, nullptr) << error;
        if (!feed->find("phpmyadmin"))
            FAIL() << test::missing_package("phpmyadmin");
        (void)make_debian_php_runtime(data / "runtimes");
        (void)make_debian_mariadb_runtime(data / "runtimes");
        (void)make_debian_mariadb_runtime(data / "runtimes", OtherVersion);
        series = version.substr(0, version.rfind('.'));

        home.write("sites/shop/index.html", "shop\n");
        home.write("sites/shop/zephrakon.json", "{\"database\": \"mariadb-" + series + "\"}\n");
        home.write("sites/cafe/index.html", "cafe\n");
        home.write("sites/cafe/zephrakon.json", "{\"database\": \"mariadb-" + series + "\"}\n");
        core::AppConfig config;
        config.projects.push_back(core::Project{"shop", home / "sites" / "shop", true, false, {}, {}});
        config.projects.push_back(core::Project{"cafe", home / "sites" / "cafe", true, false, {}, {}});
        const std::vector<std::uint16_t> ports = free_ports(2);
        database_port = ports[0];
        config.other["mariadb"] = {{series, {{"port", ports[0]}}}, {"10.6", {{"port", ports[1]}}}};
        auto saved = core::save_config(core::config_path(data), config);
        ASSERT_TRUE(saved) << saved.error();

        std::tie(http_port, https_port) = free_port_pair();
        ASSERT_NE(http_port, 0);
        environment = web_front_environment(home.path(), http_port, https_port);
        Environment service_environment = environment;
        for (const auto& pair : feed->environment())
            service_environment.push_back(pair);
        service.emplace(ServiceOptions{unique_instance_value("pma"), data, {}, service_environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
    }

    void TearDown() override
    {
        if (service)
            quit_service(*service, 60s);
    }

    json call(const std::string& method, const json& params)
    {
        return call_reply(service->instance(), method, params);
    }

    CommandResult zeph(const std::string& arguments)
    {
        return zeph_for(service->instance(), data, environment, arguments);
    }

    std::string origin() const
    {
        return "https://phpmyadmin.localhost:" + std::to_string(https_port);
    }

    // One request in `browser`'s cookie jar, redirects followed; the last answer's headers and
    // body. The address and any form go through a config file: a sign-on token must not be seen
    // on a command line.
    std::string curl(const std::string& browser, const std::string& address, const std::string& form = "")
    {
        const fs::path jar = home / (browser + ".cookies");
        const fs::path options = home / "curl.conf";
        std::ofstream(options) << "url = \"" << address << "\"\n" << (form.empty() ? "" : "data = \"" + form + "\"\n");
        return run_shell_command(
                   "curl -sS -L -i --max-time 60 --resolve phpmyadmin.localhost:" + std::to_string(https_port) +
                   ":127.0.0.1 --cacert " + shell_quote((data / "certs" / "ca.pem").string()) + " -b " +
                   shell_quote(jar.string()) + " -c " + shell_quote(jar.string()) + " -K " +
                   shell_quote(options.string()) + " 2>&1")
            .output;
    }

    std::string sign_on(const json& params)
    {
        const json login = call("phpmyadmin.login", params);
        EXPECT_TRUE(login.contains("result")) << login;
        return login.contains("result") ? login["result"].value("url", "") : "";
    }

    TempFolder home;
    fs::path data = home / "data";
    std::unique_ptr<RuntimeFeed> feed;
    std::string series;
    std::uint16_t database_port = 0;
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    Environment environment;
    std::optional<ServiceProcess> service;
};

// The form token phpMyAdmin put into its page, for the POST of its SQL tab.
std::string form_token(const std::string& page)
{
    const std::string marker = "name=\"token\" value=\"";
    const std::size_t at = page.find(marker);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + marker.size();
    return page.substr(start, page.find('"', start) - start);
}

TEST_F(PhpMyAdminTest, OneClickSignOnAsAProjectOnceAndAsRoot)
{
    const CommandResult installed = zeph("install phpmyadmin");
    ASSERT_EQ(installed.exit_code, 0) << installed.output;
    const CommandResult trusted = zeph("trust");
    ASSERT_EQ(trusted.exit_code, 0) << trusted.output;
    json status;
    ASSERT_TRUE(wait_until(
        [&] {
            status = call_result(service->instance(), "web.status");
            return status["phpmyadmin"].is_object() && status["phpmyadmin"].value("address", "") == origin();
        },
        60s))
        << status.dump();
    EXPECT_EQ(status["phpmyadmin"]["pool"].get<std::string>().substr(0, 4), "php-");
    EXPECT_EQ(fs::status(data / "phpmyadmin" / "sessions").permissions(), fs::perms::owner_all);

    ASSERT_TRUE(call("database.server", {{"series", series}, {"action", "start"}}).contains("result"));
    ASSERT_TRUE(wait_until(
        [&] {
            const json listed = call("databases.list", json::object());
            for (const json& server : listed["result"]["servers"])
                if (server["series"] == series && server["state"] == "running")
                    return true;
            return false;
        },
        180s));
    const json shop = call("databases.login", {{"name", "shop"}});
    ASSERT_TRUE(shop.contains("result")) << shop;
    ASSERT_TRUE(call("databases.login", {{"name", "cafe"}}).contains("result"));
    const ProgramRun made =
        mariadb_query(database_port, shop["result"]["user"], shop["result"]["password"],
                      "CREATE TABLE shop.animals (name VARCHAR(20)); INSERT INTO shop.animals VALUES ('okapi')");
    ASSERT_EQ(made.exit_code, 0) << made.err;

    const std::string url = sign_on({{"project", "shop"}, {"lang", "en-GB"}});
    ASSERT_EQ(url.rfind(origin() + "/zephrakon-signon.php?token=", 0), 0u) << url;
    EXPECT_EQ(url.substr(url.size() - 8), "&lang=en");
    const std::string token = url.substr(url.find("token=") + 6, 64);
    EXPECT_EQ(command_lines_holding(token), std::vector<std::string>());
    const fs::path token_file = data / "phpmyadmin" / "tokens" / (token + ".json");
    EXPECT_EQ(fs::status(token_file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // A reload of the web front (every 5 s) leaves a fresh address alone.
    (void)call("web.reload", json::object());
    EXPECT_TRUE(fs::exists(token_file));

    std::string page = curl("project", url);
    // Series 10.6 comes before Debian's: its server block is the first.
    const std::string server = series == "10.6" ? "1" : "2";
    EXPECT_NE(page.find("location: ./index.php?route=/&server=" + server + "&lang=en\r\n"), std::string::npos) << page;
    EXPECT_NE(page.find("shop@127.0.0.1"), std::string::npos) << page;
    EXPECT_EQ(page.find("Access denied"), std::string::npos) << page;
    page = curl("project", origin() + "/index.php?route=/server/databases&server=" + server);
    // The databases page has one row per database it shows.
    EXPECT_NE(page.find("data-filter-row=\"SHOP\""), std::string::npos) << page;
    EXPECT_EQ(page.find("data-filter-row=\"CAFE\""), std::string::npos) << page;
    EXPECT_EQ(page.find("data-filter-row=\"MYSQL\""), std::string::npos) << page;

    // A table's browse view, then a query from the SQL tab with the page's form token.
    page = curl("project", origin() + "/index.php?route=/sql&server=" + server + "&db=shop&table=animals&pos=0");
    EXPECT_NE(page.find("okapi"), std::string::npos) << page;
    const std::string form = form_token(page);
    ASSERT_FALSE(form.empty()) << page;
    page = curl("project", origin() + "/index.php?route=/import",
                "server=" + server + "&db=shop&token=" + form + "&sql_query=SELECT+CONCAT%28%27sum+is+%27%2C40%2B2%29");
    EXPECT_NE(page.find("sum is 42"), std::string::npos) << page;

    page = curl("second browser", url);
    EXPECT_NE(page.find("HTTP/2 403"), std::string::npos) << page;
    EXPECT_NE(page.find("This link has expired or was already used. Open phpMyAdmin again from Zephrakon."),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("shop@127.0.0.1"), std::string::npos) << page;

    const std::string root_url = sign_on({{"series", series}});
    page = curl("root", root_url);
    EXPECT_NE(page.find("root@127.0.0.1"), std::string::npos) << page;
    page = curl("root", origin() + "/index.php?route=/server/databases&server=" + server);
    for (const char* database : {"SHOP", "CAFE", "MYSQL"}) {
        SCOPED_TRACE(database);
        EXPECT_NE(page.find("data-filter-row=\"" + std::string(database) + "\""), std::string::npos) << page;
    }

    // A browser that trusts the local authority lands signed in too. (The test's throwaway address
    // goes on Chromium's command line, where a user's own address must never go.)
    const std::string browser_url = sign_on({{"project", "shop"}, {"lang", "en-GB"}});
    page = chromium_page(home.path(), home / "chromium", browser_url);
    EXPECT_NE(page.find("shop@127.0.0.1"), std::string::npos) << page;
    EXPECT_EQ(page.find("This link has expired"), std::string::npos) << page;

    // Without a sign-on cookie phpMyAdmin asks for a login, offering both series.
    page = curl("stranger", origin() + "/index.php");
    EXPECT_NE(page.find("MariaDB 10.6"), std::string::npos) << page;
    EXPECT_NE(page.find("MariaDB " + series), std::string::npos) << page;
    EXPECT_EQ(call("phpmyadmin.login", json::object())["error"],
              json({{"code", "bad_params"}, {"message", "name a MariaDB series such as 11.4, or a project"}}));
}

}  // namespace
}  // namespace zephrakon::test
