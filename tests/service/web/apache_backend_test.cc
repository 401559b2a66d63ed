// The Apache backend's choice of configuration with a stand-in httpd that refuses any text with a
// "Bogus" line: a text without the user's choices is never tested, a refused one falls back to
// the last good choices and isn't tested again, a backend that failed with new choices or listened
// beyond this computer has its text refused.
#include "service/web/apache_backend.h"

#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "platform/net/tcp_listeners.h"
#include "service/host/requests/backend_answers.h"
#include "tests/support/free_ports.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;

namespace {

using namespace std::chrono_literals;

// The script stands in for httpd. It adds a "run" line to a file beside itself before it looks at
// anything, so refused texts are counted too. The configuration is read from the fifth argument,
// so the test depends on the order in which the backend passes its arguments. The error goes to
// stderr, and the tests expect that same line as the refusal.
constexpr const char* FakeHttpd = R"(#!/bin/sh
echo run >> "$(dirname "$0")/runs"
if grep -q Bogus "$5"; then
    echo "AH00526: Syntax error on line 99: Invalid command 'Bogus'" >&2
    exit 1
fi
exit 0
)";

// Each test gets a fresh fixture, so the count of runs starts at 0 and no refusal or good choice
// carries over from another test.
class ApacheBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* module : {"mpm_event", "authz_core", "mime", "dir", "alias", "setenvif", "proxy", "proxy_fcgi",
                                   "vhost_alias", "rewrite", "status"})
            data.write(std::string("apache/Apache24/modules/mod_") + module + ".so", "");
        const std::filesystem::path httpd = data.write("apache/Apache24/bin/httpd", FakeHttpd);
        // The written script needs the execute bit, or the system won't start it as a program.
        std::filesystem::permissions(httpd, std::filesystem::perms::owner_all);
        spec.server_root = data / "apache/Apache24";
        spec.modules_folder = spec.server_root / "modules";
        spec.web_folder = data / "data/web";
        spec.vhosts.push_back({"legacy", data / "site", {9100}, false});
    }

    // Every call passes the same config and spec objects, so a test changes the outcome by editing
    // config or custom.conf between two calls.
    base::Result<std::string> configure() { return backend.configure(config, spec, data / "apache", "2.4.72"); }

    void write_custom(const std::string& text) { data.write("data/apache/custom.conf", text); }
    void switch_on(const std::string& module) { config.other["apache"]["modules"][module] = true; }
    [[nodiscard]] std::size_t test_runs() const
    {
        // Each run appends "run" and a newline, 4 bytes, so 12 bytes mean 3 runs. Before the first
        // run there is no such file, and the count of 0 relies on it being read as an empty text.
        return test::read_text(data / "apache/Apache24/bin/runs").size() / 4;
    }
    [[nodiscard]] nlohmann::json status() const { return apache_status_json(backend.status(true)); }

    // Reports the text in force at the moment of the call, so configure() has to come first.
    ApacheRunnerView running(int pid) const
    {
        AppRunStatus status;
        status.state = "running";
        status.pid = pid;
        return {status, backend.conf_in_force()};
    }

    // A runner that failed with that error (none when empty), handed that text.
    static ApacheRunnerView failed(const std::string& error, const std::string& config_text)
    {
        AppRunStatus status;
        status.state = "failed";
        status.error = error;
        return {status, config_text};
    }

    // The folder is declared before the backend because the backend's paths are built from it, and
    // members are made in the order of declaration. It is also removed last, after the backend is
    // gone.
    test::TempFolder data;
    AppConfig config;
    ApacheSpec spec;
    ApacheBackend backend{data / "data", data / "data/web"};
};

TEST_F(ApacheBackendTest, PlainConfigurationIsUsedWithoutATest)
{
    const base::Result<std::string> text = configure();
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(backend.conf_in_force(), *text);
    EXPECT_EQ(test_runs(), 0U);
    EXPECT_FALSE(std::filesystem::exists(data / "data/web/apache/httpd-test.conf"));
    EXPECT_EQ(status()["modules"].front(), "mpm_event");
    EXPECT_FALSE(status().contains("refused"));
}

TEST_F(ApacheBackendTest, RefusedChoicesFallBackToTheLastGoodOnes)
{
    switch_on("status");
    const base::Result<std::string> good = configure();
    ASSERT_TRUE(good) << good.error();
    EXPECT_EQ(test_runs(), 1U);
    EXPECT_NE(good->find("mod_status.so"), std::string::npos);
    const std::string tested = test::read_text(data / "data/web/apache/httpd-test.conf");
    EXPECT_EQ(tested.find("{port}"), std::string::npos);
    EXPECT_NE(tested.find("Listen 127.0.0.1:65000\n"), std::string::npos);

    // The same choices again: no second test.
    ASSERT_TRUE(configure());
    EXPECT_EQ(test_runs(), 1U);

    // The status module stays switched on, so the new text differs from the good one just by the
    // custom line.
    write_custom("Bogus line\n");
    const base::Result<std::string> fallback = configure();
    ASSERT_TRUE(fallback) << fallback.error();
    EXPECT_EQ(test_runs(), 2U);
    EXPECT_EQ(*fallback, *good);  // the last good choices: status, no custom lines
    EXPECT_EQ(status()["refused"], "AH00526: Syntax error on line 99: Invalid command 'Bogus'");

    // A refused text isn't tested again while it stays the same.
    ASSERT_TRUE(configure());
    EXPECT_EQ(test_runs(), 2U);
    EXPECT_TRUE(status().contains("refused"));

    // Changing the text is what brings a new test, the third. Its success also has to clear the
    // refusal kept from the second.
    write_custom("Header set X-Fixed 1\n");
    const base::Result<std::string> fixed = configure();
    ASSERT_TRUE(fixed);
    EXPECT_EQ(test_runs(), 3U);
    EXPECT_NE(fixed->find("Header set X-Fixed 1\n"), std::string::npos);
    EXPECT_FALSE(status().contains("refused"));
}

// Here the first configuration is already refused, so there are no earlier choices to return to:
// both the switched-on module and the custom lines must be gone from the text.
TEST_F(ApacheBackendTest, WithoutAnythingGoodThePlainPlanIsUsed)
{
    write_custom("Bogus line\n");
    switch_on("rewrite");
    switch_on("status");
    const base::Result<std::string> text = configure();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("mod_status.so"), std::string::npos);
    EXPECT_EQ(text->find("Your own lines"), std::string::npos);

    std::filesystem::remove(data / "apache/Apache24/bin/httpd");
    // The refused text wouldn't be tested again, so the missing httpd would go unnoticed. A
    // different custom line forces a new test, which then can't find the program.
    write_custom("Header set X-Other 1\n");
    ASSERT_TRUE(configure());
    EXPECT_EQ(status()["refused"], "httpd is missing from " + (data / "apache").string());
}

TEST_F(ApacheBackendTest, NewChoicesThatDontStartAreRefused)
{
    switch_on("status");
    ASSERT_TRUE(configure());
    const std::string with_status = backend.conf_in_force();
    // The text passed httpd's own test, yet the runner reports that it failed. The report carries
    // the text it was started with, and that ties the failure to these choices.
    backend.check(failed("httpd ended (exit 1)", with_status));
    EXPECT_EQ(status()["refused"],
              "Apache didn't start with these settings, so the last ones that ran are used: httpd ended (exit 1)");
    backend.forget_in_force();
    const base::Result<std::string> fallback = configure();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->find("mod_status.so"), std::string::npos);

    // Choices that ran before aren't blamed for a later failure.
    config.other.erase("apache");
    ASSERT_TRUE(configure());
    // The order matters: the text is reported as running first, and only then as failed.
    backend.check(running(0));
    backend.check(failed("", backend.conf_in_force()));
    ASSERT_TRUE(configure());
}

TEST_F(ApacheBackendTest, ListeningBeyondThisComputerStopsApacheForThatText)
{
    const std::uint16_t port = test::free_ports(1).front();
    ASSERT_NE(port, 0);
    ProcessRequest request;
    request.program = "/usr/bin/python3";
    request.args = {"-c",
                    "import socket,time\ns=socket.socket()\ns.bind(('0.0.0.0'," + std::to_string(port) +
                        "))\ns.listen()\ntime.sleep(60)"};
    std::string error;
    // The process object is kept until the end of the test, so the pid stays that of the listener
    // during the checks.
    std::unique_ptr<ChildProcess> listener = test::kept(start_process(request), error).value_or(nullptr);
    ASSERT_TRUE(listener) << error;
    // Starting the process returns before Python has bound its port. A check made too early would
    // see no listener, so the test waits until the port shows up.
    ASSERT_TRUE(test::wait_until([&] { return !platform::non_loopback_listeners(listener->pid()).empty(); }, 10s));

    ASSERT_TRUE(configure());
    const std::string text = backend.conf_in_force();
    backend.check(running(listener->pid()));
    const std::string message =
        "Apache listened beyond this computer (0.0.0.0:" + std::to_string(port) + "), so Zephrakon stopped it";
    EXPECT_EQ(status()["refused"], message);

    // Even without the user's choices the same text isn't handed out again: the backend stops.
    backend.forget_in_force();
    const base::Result<std::string> blocked = configure();
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error(), message);
    EXPECT_TRUE(backend.blocked());
    // A blocked backend has no text in force, so the one that listened too widely can't be picked
    // up from here either.
    EXPECT_EQ(backend.conf_in_force(), "");

    // Another text (here with a custom line) is used again.
    write_custom("Header set X-Other 1\n");
    const base::Result<std::string> other = configure();
    ASSERT_TRUE(other) << other.error();
    EXPECT_NE(*other, text);
    EXPECT_FALSE(backend.blocked());
}

}  // namespace
}  // namespace zephrakon::service
