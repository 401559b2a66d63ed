// PHP through the Apache backend of the real zephrakond: Debian's nginx, apache2 and php-cgi as
// installed runtimes, a project that asks for Apache. nginx hands its requests to Apache, which
// sends them to the project's php-cgi pool; apache.get and apache.set show and switch the
// install's modules; a custom line the check refuses becomes a problem, one that Apache refuses
// leaves the last good choices in force; the shared sites are served through Apache too.
#include <chrono>
#include <signal.h>

#include <gtest/gtest.h>

#include "tests/support/channel_calls.h"
#include "tests/support/debian_apache.h"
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
echo $_SERVER['SERVER_SOFTWARE'] ?? '?', ' ', PHP_SAPI, ' https=', $_SERVER['HTTPS'] ?? 'off',
    ' script=', $_SERVER['SCRIPT_NAME'], ' info=', $_SERVER['PATH_INFO'] ?? '', "\n";
)";

// Each test gets its own service over a fresh data folder with the three runtimes and one project,
// "legacy", that asks for Apache. Requests go in at nginx's https port, and settings are read and
// changed over the service's channel.
class ApacheBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing package fails the test instead of skipping it. FAIL returns from SetUp, so the
        // service may never have been started when TearDown runs.
        if (debian_php_version().empty())
            FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
        apache_version = debian_apache_version();
        if (apache_version.empty())
            FAIL() << test::missing_package("apache2-bin");
        if (make_nginx_runtime(data / "runtimes" / "nginx" / "debian").empty())
            FAIL() << test::missing_package("nginx");
        (void)make_debian_php_runtime(data / "runtimes");
        (void)make_debian_apache_runtime(data / "runtimes");
        std::tie(http_port, https_port) = free_port_pair();
        ASSERT_NE(http_port, 0);
        home.write("sites/legacy/index.php", PageScript);
        home.write("sites/legacy/zephrakon.json", R"({"php": "8.2", "web": "apache"})");
        std::string error;
        ASSERT_TRUE(save_one_project(data, "legacy", home / "sites" / "legacy", error)) << error;
        // The service and every zeph command get this same environment, so both work with the same
        // home and ports.
        environment = web_front_environment(home.path(), http_port, https_port);
        environment.emplace_back("ZEPHRAKON_PHP_WORKERS", "2");
        service.emplace(ServiceOptions{unique_instance_value("apache"), data, {}, environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
        const CommandResult trusted = zeph("trust");
        ASSERT_EQ(trusted.exit_code, 0) << trusted.output;
        ASSERT_TRUE(wait_until(
            [&] {
                // Each round asks for a reload and looks at its reply, so the wait drives the
                // service as well as watching it. The tests may start once the project's address
                // is an https one.
                const nlohmann::json site = call("web.reload")["sites"]["legacy"];
                return site.value("address", "").rfind("https://", 0) == 0;
            },
            30s))
            << call("web.status").dump();
    }

    void TearDown() override
    {
        // The service is asked to quit first, so that it can stop its own children. Whatever still
        // works in the data folder after that is killed, so no server is left holding a port or a
        // file there.
        if (service && !service->ended())
            quit_service(*service, 30s);
        for (int pid : processes_working_in(data))
            ::kill(pid, SIGKILL);
    }

    // The two forms answer differently: without parameters the result alone comes back, with them
    // the whole reply, in which the caller picks "result" or "error". That is why some calls below
    // pass an empty object.
    nlohmann::json call(const std::string& method) { return call_result(service->instance(), method); }
    nlohmann::json call(const std::string& method, const nlohmann::json& params)
    {
        return call_reply(service->instance(), method, params);
    }
    CommandResult zeph(const std::string& arguments)
    {
        return zeph_for(service->instance(), data, environment, arguments);
    }

    // The --resolve option sends the name to the loopback address without a DNS lookup, and
    // --cacert checks the certificate against the service's own authority. Errors of curl are
    // merged into the returned text, so a failed request shows up in the comparison. The extra
    // options go into the command unquoted.
    std::string curl(const std::string& host, const std::string& path, const std::string& extra = "")
    {
        const std::string address = host + ":" + std::to_string(https_port);
        return run_shell_command("curl -sS --max-time 30 --resolve " + address + ":127.0.0.1 --cacert " +
                                 shell_quote((data / "certs" / "ca.pem").string()) + " " + extra + " https://" +
                                 address + path + " 2>&1")
            .output;
    }
    std::string page(const std::string& path = "/", const std::string& extra = "")
    {
        return curl("legacy.localhost", path, extra);
    }

    // Replaces the whole file, so lines from an earlier call are gone unless the new text repeats
    // them.
    void write_custom(const std::string& text) { (void)folder.write("data/apache/custom.conf", text); }

    // Asks for the modules Apache works with now, where apache.get lists those that are off as
    // well. A status without a module list counts as false.
    bool modules_in_force_hold(const std::string& module)
    {
        const nlohmann::json modules = call("web.status")["apache"]["modules"];
        return modules.is_array() && std::find(modules.begin(), modules.end(), module) != modules.end();
    }

    // Members are destroyed in reverse order, so the service goes before the folders it works in;
    // data needs folder to be built first.
    TempFolder folder;
    TempFolder home;
    fs::path data = folder / "data";
    std::string apache_version;
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    Environment environment;
    std::optional<ServiceProcess> service;
};

TEST_F(ApacheBackendTest, PhpAnswersThroughApacheAndModulesSwitch)
{
    // "Apache" shows that the request didn't go from nginx straight to PHP, and https=on that PHP
    // still learns the scheme of the browser's connection.
    const std::string expected = "Apache cgi-fcgi https=on script=/index.php info=\n";
    EXPECT_EQ(page("/"), expected) << read_text(data / "web" / "logs" / "apache-error.log");
    // The path is split at the script: /index.php is the script's name and /more/path the path
    // info.
    EXPECT_EQ(page("/index.php/more/path"), "Apache cgi-fcgi https=on script=/index.php info=/more/path\n");
    const nlohmann::json status = call("web.status");
    EXPECT_EQ(status["sites"]["legacy"]["app"], "apache") << status.dump();
    EXPECT_EQ(status["apps"]["_apache"]["state"], "running");
    EXPECT_EQ(status["apps"]["_apache"]["command"], "httpd -f " + (data / "web" / "apache" / "httpd.conf").string());
    EXPECT_EQ(status["apache"]["running"], true);
    EXPECT_EQ(status["apache"]["version"], apache_version);
    EXPECT_EQ(status["apache"]["modules"][0], "mpm_event");

    nlohmann::json answer = call("apache.get");
    EXPECT_EQ(answer["version"], apache_version);
    EXPECT_EQ(answer["used_by"], nlohmann::json::array({"legacy"}));
    EXPECT_EQ(answer["running"], true);
    bool has_status = false;
    for (const nlohmann::json& module : answer["modules"]) {
        // The whole entry is compared, so a missing or an additional field fails as well as a
        // wrong value.
        if (module["name"] == "status")
            has_status = module == nlohmann::json{{"name", "status"}, {"on", false}, {"kind", "optional"}};
    }
    EXPECT_TRUE(has_status) << answer.dump();

    // The nested braces make {"modules": {"ssl": true}}. The refusal comes back as an error with a
    // code and a message, not as a result.
    const nlohmann::json refused = call("apache.set", {{"modules", {{"ssl", true}}}});
    EXPECT_EQ(refused["error"]["code"], "bad_params");
    EXPECT_EQ(refused["error"]["message"], "ssl can't be turned on: it doesn't apply behind nginx");

    answer = call("apache.set", {{"modules", {{"status", true}}}})["result"];
    EXPECT_EQ(answer["restarting"], true) << answer.dump();
    EXPECT_TRUE(modules_in_force_hold("status"));
    // The module is in force as soon as the new text is chosen; Apache's restart writes it to
    // httpd.conf on its way.
    const fs::path conf_file = data / "web" / "apache" / "httpd.conf";
    EXPECT_TRUE(wait_until([&] { return read_text(conf_file).find("mod_status.so") != std::string::npos; }, 20s))
        << read_text(conf_file);
    // The answer must be the same as before the switch, now that the new text is in httpd.conf.
    EXPECT_EQ(page("/"), expected) << read_text(data / "web" / "apps" / "_apache.log");
    // The Apache before was stopped, not killed: it took its pid file with it.
    const std::string apache_log = read_text(data / "web" / "logs" / "apache-error.log");
    // AH00098 is the number of Apache's message about a pid file left over from an unclean
    // shutdown.
    EXPECT_EQ(apache_log.find("AH00098"), std::string::npos) << apache_log;
    const std::string conf = read_text(conf_file);
    EXPECT_EQ(conf.find("{port}"), std::string::npos);

    // The text meant for reading keeps {port} as a placeholder and explains it, while the
    // httpd.conf in use, checked just above, has it filled in.
    const nlohmann::json final_conf = call("apache.final_conf", nlohmann::json::object())["result"];
    const std::string shown = read_text(final_conf.value("path", ""));
    EXPECT_NE(shown.find("# {port} is the port Apache is started on.\n"), std::string::npos);
    EXPECT_NE(shown.find("Listen 127.0.0.1:{port}\n"), std::string::npos);
}

TEST_F(ApacheBackendTest, CustomLinesAreCheckedAndARefusedOneFallsBack)
{
    const nlohmann::json custom = call("apache.custom_conf", nlohmann::json::object())["result"];
    EXPECT_EQ(custom["path"], (data / "apache" / "custom.conf").string());

    // One line that is accepted and one that isn't: the second is reported, and the first still
    // has to reach the pages after the reload.
    write_custom("Header set X-Custom yes\nScriptAlias /cgi-bin/ /tmp/\n");
    nlohmann::json answer = call("apache.get");
    // The problem is found from the file as it stands, before any reload, and names the line by
    // its number counted from 1.
    EXPECT_EQ(answer["custom_problems"],
              nlohmann::json::array({"line 2: ScriptAlias can't be used: the shared Apache doesn't run programs (CGI, "
                                     "Lua or server-side includes that exec)"}));
    (void)call("web.reload");
    // HTTP/2 names the headers in lower case.
    ASSERT_TRUE(wait_until([&] { return page("/", "-i").find("x-custom: yes") != std::string::npos; }, 20s))
        << page("/", "-i");

    // A line httpd -t refuses: the last good choices (with X-Custom) stay in force.
    write_custom("Header set X-Custom yes\nHeader set X-Second 2\nBogusDirective on\n");
    (void)call("web.reload");
    answer = call("apache.get");
    EXPECT_NE(answer.value("refused", "").find("BogusDirective"), std::string::npos) << answer.dump();
    const std::string headers = page("/", "-i");
    EXPECT_NE(headers.find("x-custom: yes"), std::string::npos) << headers;
    // X-Second is a valid line, yet it must be absent: the text falls back as a whole, not just
    // the line that httpd refused.
    EXPECT_EQ(headers.find("x-second"), std::string::npos) << headers;

    // Once the text is accepted, the refusal disappears from apache.get and the new header comes
    // into force.
    write_custom("Header set X-Second 2\n");
    (void)call("web.reload");
    EXPECT_FALSE(call("apache.get").contains("refused"));
    ASSERT_TRUE(wait_until([&] { return page("/", "-i").find("x-second: 2") != std::string::npos; }, 20s));
}

TEST_F(ApacheBackendTest, SharedSitesThroughApache)
{
    home.write("www/demo/index.php", "<?php echo 'shared ', $_SERVER['SERVER_SOFTWARE'], \"\\n\";");
    // The folder and the server are set before sharing is turned on, and each command has to
    // succeed before the next one runs.
    for (const std::string& command : {"shared dir " + shell_quote((home / "www").string()),
                                       std::string("shared web apache"), std::string("shared on")}) {
        const CommandResult result = zeph(command);
        ASSERT_EQ(result.exit_code, 0) << command << ": " << result.output;
    }
    // The address appears in the reply only when the shared sites are served, so its presence ends
    // the wait.
    ASSERT_TRUE(wait_until([&] { return call("web.reload")["shared"].contains("address"); }, 30s))
        << call("web.status").dump();
    EXPECT_EQ(call("web.status")["shared"]["app"], "apache");
    // Asked over plain http, unlike the project's pages above; the folder's name, demo, is the
    // site's name.
    EXPECT_EQ(http_page("demo", http_port, 30), "shared Apache\n");
}

}  // namespace
}  // namespace zephrakon::test
