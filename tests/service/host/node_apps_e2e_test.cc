// A Node.js project through the real zephrakond: Debian's nginx and node as installed runtimes, a
// project with an npm file: dependency (no network) and a "dev" script. The first request over
// https runs npm install once and starts the server, which nginx then reaches on its own port; a
// 1 MiB upload and download arrive whole; the idle server goes and the next request brings it
// back; `zeph projects` shows the app's state and command; a service killed outright leaves the
// app to the next start, which ends it.
#include <chrono>
#include <signal.h>

#include <gtest/gtest.h>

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

// Answers "/" with its dependency's greeting, "/big" with 1 MiB of a known pattern and "/echo" with
// the length and SHA-256 of what it was sent.
const char* const ServerScript = R"(const http = require('http');
const crypto = require('crypto');
const greeting = require('greeting');
const big = Buffer.alloc(1048576);
for (let i = 0; i < big.length; i++) big[i] = (i * 7) % 251;
http.createServer((req, res) => {
  if (req.url === '/echo') {
    const hash = crypto.createHash('sha256');
    let length = 0;
    req.on('data', (chunk) => { hash.update(chunk); length += chunk.length; });
    req.on('end', () => res.end(length + ' ' + hash.digest('hex') + '\n'));
  } else if (req.url === '/big') {
    res.end(big);
  } else {
    res.end(greeting() + '\n');
  }
}).listen(process.env.PORT, process.env.HOST);
)";

// Moves on one character from a match's start, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Sets up one project, its runtimes and a running service for each test. The data folder and
// environment outlive a single service, so a test can kill the service and start another on what
// it left.
class NodeAppsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (debian_npm_folder().empty())
            FAIL() << test::missing_package("nodejs and npm");
        if (make_nginx_runtime(data / "runtimes" / "nginx" / "debian").empty())
            FAIL() << test::missing_package("nginx");
        (void)make_debian_node_runtime(data / "runtimes", "20.99.1");
        std::tie(http_port, https_port) = free_port_pair();
        ASSERT_NE(http_port, 0);
        project = home / "sites" / "chat";
        // Names the series only; the runtime made above as 20.99.1 satisfies it, and the project
        // list later shows that full version.
        home.write("sites/chat/zephrakon.json", R"({"node": "20"})");
        home.write("sites/chat/package.json", R"({"name": "chat", "version": "1.0.0", "private": true,
  "dependencies": {"greeting": "file:./greeting"}, "scripts": {"dev": "node server.js"}})");
        home.write("sites/chat/server.js", ServerScript);
        home.write("sites/chat/greeting/package.json", R"({"name": "greeting", "version": "1.0.0"})");
        home.write("sites/chat/greeting/index.js", "module.exports = () => 'hello from chat';\n");
        std::string error;
        ASSERT_TRUE(save_one_project(data, "chat", project, error)) << error;
        environment = web_front_environment(home.path(), http_port, https_port);
        // Short enough for a test to wait for the app to sleep, yet long enough for the status
        // checks that follow a request to still find it running.
        environment.emplace_back("ZEPHRAKON_IDLE_SECONDS", "5");
        // npm needs nothing from its registry for a file: dependency; it must not try.
        environment.emplace_back("npm_config_offline", "true");
        environment.emplace_back("npm_config_audit", "false");
        environment.emplace_back("npm_config_fund", "false");
        environment.emplace_back("npm_config_update_notifier", "false");
        start_service();
        // Readiness alone isn't taken to mean that the project is served: the tests start once its
        // site has an address.
        ASSERT_TRUE(wait_until([&] { return call("web.status")["sites"]["chat"].contains("address"); }, 30s))
            << call("web.status").dump();
        const CommandResult trusted = zeph("trust");
        ASSERT_EQ(trusted.exit_code, 0) << trusted.output;
    }

    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed early, when there is no service yet, and a
        // service that has already ended can't be asked to quit.
        if (service && !service->ended()) {
            auto connection = connect_served(service->instance());
            (void)round_trip(connection, request_text(99, "quit"));
            EXPECT_EQ(service->wait_exit(30s), 0);
        }
        for (int pid : processes_working_in(project))
            ::kill(pid, SIGKILL);
    }

    void start_service()
    {
        // emplace destroys the former ServiceProcess before making the new one, which gets the
        // same data folder and environment.
        service.emplace(ServiceOptions{unique_instance_value("apps"), data, {}, environment, {}});
        ASSERT_TRUE(service->wait_ready()) << service->error_output();
    }

    nlohmann::json call(const std::string& method) { return call_result(service->instance(), method); }
    // Asks the service anew at each call, so it can be polled in wait_until. Take a copy when
    // several fields must belong to the same moment.
    nlohmann::json app() { return call("web.status")["apps"]["chat"]; }
    CommandResult zeph(const std::string& arguments)
    {
        return zeph_for(service->instance(), data, environment, arguments);
    }

    // --resolve sends the name to loopback without a DNS lookup, and the certificate is checked
    // against the service's own CA. The long time limit leaves room for npm install within the
    // first request. Errors are merged into the output, so a failed request shows its reason in
    // the comparison.
    std::string curl(const std::string& path, const std::string& extra = "")
    {
        const std::string host = "chat.localhost:" + std::to_string(https_port);
        return run_shell_command("curl -sS --max-time 120 --resolve " + host + ":127.0.0.1 --cacert " +
                                 shell_quote((data / "certs" / "ca.pem").string()) + " " + extra + " https://" + host +
                                 path + " 2>&1")
            .output;
    }

    std::string log() const { return read_text(data / "web" / "apps" / "chat.log"); }

    TempFolder folder;
    TempFolder home;
    fs::path data = folder / "data";
    fs::path project;
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    Environment environment;
    // Declared last and so destroyed first, while the temporary folders it works in still exist.
    std::optional<ServiceProcess> service;
};

TEST_F(NodeAppsTest, TheFirstRequestSetsUpAndStartsTheAppWhichIsRelayedBothWaysAndSleepsWhenIdle)
{
    // Asking for the status must not wake the app: only a request may.
    EXPECT_EQ(app()["state"], "sleeping") << app().dump();
    EXPECT_TRUE(processes_working_in(project).empty());

    EXPECT_EQ(curl("/"), "hello from chat\n") << log();
    EXPECT_TRUE(fs::exists(project / "node_modules" / "greeting" / "index.js"));
    EXPECT_EQ(count_of(log(), "--- Zephrakon: npm install\n"), 1u) << log();
    // One snapshot, so that both port numbers compared below come from the same run.
    const nlohmann::json running = app();
    EXPECT_EQ(running["state"], "running");
    EXPECT_EQ(running["command"], "npm run dev");
    EXPECT_NE(
        log().find("--- Zephrakon: npm run dev (port " + std::to_string(running["internal_port"].get<int>()) + ")\n"),
        std::string::npos);
    EXPECT_EQ(call("web.status")["sites"]["chat"]["run"], "running");
    // nginx reaches the app through the runner's front alone, never the server's own port.
    const std::string conf = read_text(data / "web" / "nginx.conf");
    // Matches through to the line's end, so a port that merely begins with the same digits can't
    // pass.
    EXPECT_NE(conf.find("        server 127.0.0.1:" + std::to_string(running["port"].get<int>()) + " max_fails=0;\n"),
              std::string::npos)
        << conf;
    EXPECT_EQ(conf.find("127.0.0.1:" + std::to_string(running["internal_port"].get<int>())), std::string::npos) << conf;
    const CommandResult listed = zeph("projects");
    EXPECT_NE(listed.output.find("chat                  node 20.99.1    on, running\n"), std::string::npos)
        << listed.output;
    EXPECT_NE(listed.output.find("  server: npm run dev\n"), std::string::npos) << listed.output;

    // 1 MiB each way, whole.
    const fs::path upload = folder / "upload.bin";
    ASSERT_EQ(run_shell_command("head -c 1048576 /dev/urandom > " + shell_quote(upload.string())).exit_code, 0);
    // cut keeps the 64 hex digits and the newline after them, which is also how the server's /echo
    // reply ends, so the two compare without trimming.
    const std::string digest =
        run_shell_command("sha256sum < " + shell_quote(upload.string()) + " | cut -c1-64").output;
    // --data-binary sends the file untouched; plain --data would drop its newline bytes, and the
    // length would fall short of 1048576.
    EXPECT_EQ(curl("/echo", "--data-binary @" + shell_quote(upload.string())), "1048576 " + digest);
    const fs::path download = folder / "download.bin";
    // The body goes to the file, so whatever is left in the output is an error from curl.
    EXPECT_EQ(curl("/big", "-o " + shell_quote(download.string())), "");
    // Rebuilds the server's pattern independently: byte 36 is 252 % 251 = 1. As 65536 % 251 is 25,
    // neighbouring 64 KiB blocks start at different points of the pattern, so swapped blocks
    // change the hash as well as lost ones.
    const std::string expected_big =
        "/usr/bin/python3 -c \"import sys; sys.stdout.buffer.write(bytes((i * 7) % 251 for i in range(1048576)))\" | "
        "sha256sum | cut -c1-64";
    EXPECT_EQ(run_shell_command("sha256sum < " + shell_quote(download.string()) + " | cut -c1-64").output,
              run_shell_command(expected_big).output);

    // Idle for five seconds: the server and its npm go; the next request starts it without npm install.
    ASSERT_TRUE(wait_until([&] { return app()["state"] == "sleeping"; }, 30s)) << app().dump();
    // Awaited apart from the state, as the processes may take a moment longer to disappear.
    EXPECT_TRUE(wait_until([&] { return processes_working_in(project).empty(); }, 10s));
    // Stops before the port number, because a restarted server may be given another one. Counted
    // before the request, so that exactly one further start can be checked.
    const std::size_t starts = count_of(log(), "--- Zephrakon: npm run dev (port ");
    EXPECT_EQ(curl("/"), "hello from chat\n") << log();
    EXPECT_EQ(count_of(log(), "--- Zephrakon: npm run dev (port "), starts + 1) << log();
    // The log holds both runs, so a count still at one shows that waking the app skipped the
    // install.
    EXPECT_EQ(count_of(log(), "--- Zephrakon: npm install\n"), 1u);
}

TEST_F(NodeAppsTest, AKilledServicesAppIsEndedByTheNextStart)
{
    EXPECT_EQ(curl("/"), "hello from chat\n") << log();
    // Without a running app here, the empty list awaited after the restart would prove nothing.
    ASSERT_FALSE(processes_working_in(project).empty());
    // SIGKILL can't be caught, so the service has no chance to end its app on the way out.
    ASSERT_EQ(::kill(service->pid(), SIGKILL), 0);
    (void)service->wait_exit(10s);
    start_service();
    EXPECT_TRUE(wait_until([&] { return processes_working_in(project).empty(); }, 10s))
        << processes_working_in(project).size();
    // The new service doesn't take over the old server: the app is back to waiting for a request.
    EXPECT_EQ(app()["state"], "sleeping");
}

}  // namespace
}  // namespace zephrakon::test
