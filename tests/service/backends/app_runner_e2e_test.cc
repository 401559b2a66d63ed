// App runners with real programs, driven by the web front's own loop: the first connection starts
// the app and is relayed, an idle app sleeps and the next connection wakes it; a server that ends
// at once answers the 502 page with its escaped log and isn't started again before the pause; a
// stop during a set-up step ends that step at once; a keep-running app that dies is started again;
// a relayed connection, however quiet, keeps the app awake and holds up a stop until it ends;
// every start runs on the runner's own port, where a connection straight to the server keeps the
// app awake too, and which moves when another program takes it while the app sleeps; connections that wait together are
// all taken at one wake-up; a server that stops taking connections is named in the 502 page.
#include "service/backends/app_runner.h"

#include <chrono>
#include <optional>
#include <signal.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/system/steady_clock.h"
#include "platform/fs/descriptor_wait.h"
#include "platform/net/loopback_sockets.h"
#include "service/host/requests/backend_answers.h"
#include "service/host/wiring/app_runners_for_web.h"
#include "service/web/pool_loop.h"
#include "tests/support/free_ports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/thread_limit.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;

namespace {

using namespace std::chrono_literals;
using test::TempFolder;
using test::wait_until;

constexpr const char* HttpServer = "exec /usr/bin/python3 -m http.server {port} --bind 127.0.0.1";

bool process_exists(int pid)
{
    return ::kill(pid, 0) == 0;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class AppRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        front_port = test::free_ports(1).front();
        first_internal = test::free_port_run(8);
        ASSERT_NE(front_port, 0);
        ASSERT_NE(first_internal, 0);
        project.write("hello.txt", "hello from the app\n");
    }

    void TearDown() override
    {
        stop_loop = true;
        if (loop.joinable())
            loop.join();
        if (apps)
            apps->stop();
    }

    AppSpec spec(const char* command) const
    {
        AppSpec app;
        app.name = "shop";
        app.folder = project.path();
        if (command != nullptr)
            app.command = command;
        app.port = front_port;
        return app;
    }

    // The web front's loop over the runners, with this idle time.
    void serve(const AppSpec& app, std::int64_t idle_seconds)
    {
        apps = make_web_apps(web.path(), first_internal, nullptr);
        apps->reload({app});
        ASSERT_EQ(apps->make_error("shop"), "");
        PoolLoopHooks hooks;
        hooks.apps = apps.get();
        loop =
            std::thread([this, hooks, idle_seconds] { run_pool_loop(mutex, nullptr, idle_seconds, hooks, stop_loop); });
    }

    nlohmann::json status()
    {
        std::lock_guard lock(mutex);
        const std::map<std::string, AppRunStatus> all = apps->status();
        const auto found = all.find("shop");
        return found != all.end() ? app_run_status_json(found->second) : nlohmann::json();
    }

    std::string get(const std::string& path) const
    {
        return platform::exchange_once(front_port, "GET " + path + " HTTP/1.0\r\n\r\n", 20s, 1 << 20).value_or("");
    }

    std::string log() const { return test::read_text(web / "apps" / "shop.log"); }

    // A runner of its own, driven by the test rather than the loop.
    std::shared_ptr<AppRunner> runner_for(const AppSpec& app) const
    {
        AppRunnerContext context;
        context.folder = web.path();
        context.first_internal_port = first_internal;
        base::Result<std::shared_ptr<AppRunner>> runner = make_app_runner(app, context);
        EXPECT_TRUE(runner) << runner.error();
        return runner ? std::move(*runner) : nullptr;
    }

    TempFolder web;
    TempFolder project;
    std::uint16_t front_port = 0;
    std::uint16_t first_internal = 0;
    std::unique_ptr<WebApps> apps;
    std::mutex mutex;
    std::atomic<bool> stop_loop{false};
    std::thread loop;
};

TEST_F(AppRunnerTest, TheFirstConnectionStartsTheAppWhichSleepsWhenIdleAndWakesAgain)
{
    serve(spec(HttpServer), 2);
    EXPECT_EQ(status()["state"], "sleeping");
    const std::string reply = get("/hello.txt");
    EXPECT_NE(reply.find("200 OK"), std::string::npos) << reply;
    EXPECT_NE(reply.find("hello from the app"), std::string::npos) << reply;

    const nlohmann::json running = status();
    EXPECT_EQ(running["state"], "running");
    const int port = running["internal_port"];
    EXPECT_GE(port, first_internal);
    const std::string label = "exec /usr/bin/python3 -m http.server " + std::to_string(port) + " --bind 127.0.0.1";
    EXPECT_EQ(running["command"], label);
    EXPECT_NE(log().find("--- Zephrakon: " + label + " (port " + std::to_string(port) + ")\n"), std::string::npos);
    const int pid = running["pid"];

    EXPECT_TRUE(wait_until([&] { return status()["state"] == "sleeping"; }, 15s)) << status().dump();
    EXPECT_TRUE(wait_until([&] { return !process_exists(pid); }, 15s));
    EXPECT_FALSE(status().contains("pid"));

    EXPECT_NE(get("/hello.txt").find("hello from the app"), std::string::npos);
    EXPECT_EQ(count_of(log(), "--- Zephrakon: exec"), 2u);
}

TEST_F(AppRunnerTest, AServerThatEndsAtOnceAnswersTheEscapedLogAndWaitsBeforeTheNextStart)
{
    serve(spec("echo '<b>broken</b>'; exit 3"), 600);
    const std::string reply = get("/");
    EXPECT_EQ(reply.rfind("HTTP/1.1 502 Bad Gateway\r\n", 0), 0u) << reply;
    EXPECT_NE(reply.find("Zephrakon: shop&#39;s server isn&#39;t running."), std::string::npos) << reply;
    EXPECT_NE(reply.find(" ended (exit 3) before it took connections on port "), std::string::npos) << reply;
    EXPECT_NE(reply.find("&lt;b&gt;broken&lt;/b&gt;"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("<b>"), std::string::npos);
    EXPECT_EQ(status()["state"], "failed");

    // Within the pause the stored failure is answered without a new start.
    const std::string again = get("/");
    EXPECT_NE(again.find("&lt;b&gt;broken&lt;/b&gt;"), std::string::npos) << again;
    EXPECT_EQ(count_of(log(), "--- Zephrakon: echo"), 1u);
}

TEST_F(AppRunnerTest, AStopDuringASetUpStepEndsItAtOnceAndLeavesNoProcess)
{
    TempFolder runtime;
    project.write("package.json", R"({"dependencies": {"left-pad": "1.0.0"}, "scripts": {"dev": "node ."}})");
    // A "node" whose npm install never ends, leaving its process id where the test can see it.
    const std::filesystem::path pid_file = runtime / "install.pid";
    runtime.write("node", "#!/bin/sh\necho $$ > '" + pid_file.string() + "'\nexec sleep 600\n");
    std::filesystem::permissions(runtime / "node", std::filesystem::perms::owner_all);
    runtime.write("node_modules/npm/bin/npm-cli.js", "");
    AppSpec app = spec(nullptr);
    app.runtime_folder = runtime.path();
    std::shared_ptr<AppRunner> runner = runner_for(app);
    ASSERT_TRUE(runner);

    base::Result<void> started = base::succeeded();
    std::thread start([&] { started = runner->ensure_started(); });
    int pid = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            const std::string text = test::read_text(pid_file);
            pid = text.empty() ? 0 : std::stoi(text);
            return pid != 0;
        },
        20s));
    const auto stopped_at = std::chrono::steady_clock::now();
    runner->stop();
    start.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, 1s);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), "the project was turned off");
    EXPECT_FALSE(process_exists(pid));
    EXPECT_EQ(runner->state(), AppState::sleeping);
    EXPECT_NE(log().find("--- Zephrakon: npm install\n"), std::string::npos);
}

TEST_F(AppRunnerTest, AKeepRunningAppThatDiesIsStartedAgain)
{
    AppSpec app = spec(HttpServer);
    app.keep_running = true;
    std::shared_ptr<AppRunner> runner = runner_for(app);
    ASSERT_TRUE(runner);

    runner->check(steady_now_ns(), 1);
    ASSERT_TRUE(wait_until([&] { return runner->state() == AppState::running; }, 20s));
    const int first = app_run_status_json(runner->status())["pid"];
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    // Seen from a minute on, the end is no quick failure: the runner sleeps, then wakes again.
    ASSERT_TRUE(wait_until(
        [&] {
            runner->check(steady_now_ns() + 60'000'000'000, 1);
            return runner->state() != AppState::running;
        },
        10s));
    const nlohmann::json stopped = app_run_status_json(runner->status());
    EXPECT_EQ(stopped["state"], "sleeping");
    EXPECT_EQ(stopped["error"].get<std::string>().rfind(stopped["command"].get<std::string>() + " stopped:\n", 0), 0u)
        << stopped.dump();
    runner->check(steady_now_ns(), 1);
    ASSERT_TRUE(wait_until([&] { return runner->state() == AppState::running; }, 20s));
    EXPECT_NE(app_run_status_json(runner->status())["pid"], first);
    runner->stop_and_wait();
}

TEST_F(AppRunnerTest, ASettingsChangeDuringAStartEndsItAndTheNextConnectionStartsTheNewCommand)
{
    // A server that listens only once the test says so keeps the start waiting past the change.
    project.write("hold.sh",
                  "echo waiting\nwhile [ ! -e go ]; do sleep 0.05; done\n"
                  "exec /usr/bin/python3 -m http.server \"$PORT\" --bind 127.0.0.1\n");
    std::shared_ptr<AppRunner> runner = runner_for(spec("exec /bin/sh hold.sh"));
    ASSERT_TRUE(runner);
    base::Result<void> started = base::succeeded();
    std::thread start([&] { started = runner->ensure_started(); });
    ASSERT_TRUE(wait_until([&] { return log().find("waiting\n") != std::string::npos; }, 20s)) << log();
    EXPECT_EQ(runner->state(), AppState::starting);
    runner->update(spec(HttpServer));
    project.write("go", "");
    start.join();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), "the project's settings changed while it was starting; reload the page");
    EXPECT_EQ(runner->state(), AppState::sleeping);

    const base::Result<void> again = runner->ensure_started();
    EXPECT_TRUE(again) << again.error();
    EXPECT_EQ(app_run_status_json(runner->status())["command"].get<std::string>().rfind(
                  "exec /usr/bin/python3 -m http.server ", 0),
              0u);
    runner->stop_and_wait();
}

TEST_F(AppRunnerTest, AChangeOfKeepRunningAloneRestartsNothing)
{
    std::shared_ptr<AppRunner> runner = runner_for(spec(HttpServer));
    ASSERT_TRUE(runner);
    const base::Result<void> started = runner->ensure_started();
    ASSERT_TRUE(started) << started.error();
    const int pid = app_run_status_json(runner->status())["pid"];
    AppSpec kept = spec(HttpServer);
    kept.keep_running = true;
    runner->update(kept);
    EXPECT_EQ(runner->state(), AppState::running);
    EXPECT_EQ(app_run_status_json(runner->status())["pid"], pid);
    // A changed command stops it; the next connection starts the new one.
    runner->update(spec("exec /usr/bin/python3 -m http.server {port} --bind 127.0.0.1 --directory ."));
    EXPECT_EQ(runner->state(), AppState::sleeping);
    EXPECT_TRUE(wait_until([&] { return !process_exists(pid); }, 15s));
    runner->stop_and_wait();
}

TEST_F(AppRunnerTest, AQuietRelayedConnectionKeepsTheAppAwakeAndAStopWaitsForItsEnd)
{
    std::shared_ptr<AppRunner> runner = runner_for(spec(HttpServer));
    ASSERT_TRUE(runner);
    const auto connect = [&] {
        std::optional<platform::FileDescriptor> client = platform::connect_loopback(front_port);
        EXPECT_TRUE(client);
        runner->accept();
        return client ? std::move(*client) : platform::FileDescriptor();
    };
    const auto connections = [&] { return app_run_status_json(runner->status())["connections"].get<int>(); };
    const auto fetch = [](const platform::FileDescriptor& client) {
        const std::string request = "GET /hello.txt HTTP/1.0\r\n\r\n";
        EXPECT_EQ(::send(client.get(), request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        std::string reply;
        char buffer[4096];
        for (ssize_t got; (got = ::recv(client.get(), buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, static_cast<std::size_t>(got));
        return reply;
    };
    const std::int64_t hour_later = steady_now_ns() + 3'600'000'000'000;

    // The first connection starts the app; it says nothing for an hour of the runner's time.
    platform::FileDescriptor quiet = connect();
    ASSERT_TRUE(wait_until([&] { return runner->state() == AppState::running; }, 20s));
    // One more, taken while the app runs, is answered.
    platform::FileDescriptor second = connect();
    EXPECT_NE(fetch(second).find("hello from the app"), std::string::npos);
    ASSERT_TRUE(wait_until([&] { return connections() == 1; }, 5s)) << connections();
    runner->check(hour_later, 600);
    EXPECT_EQ(runner->state(), AppState::running);
    // It was relayed all along, and its end lets the app sleep.
    EXPECT_NE(fetch(quiet).find("hello from the app"), std::string::npos);
    ASSERT_TRUE(wait_until([&] { return connections() == 0; }, 5s)) << connections();
    runner->check(hour_later, 600);
    EXPECT_EQ(runner->state(), AppState::sleeping);

    // A stop ends the app, and with it a connection still open, before stop_and_wait returns.
    platform::FileDescriptor open = connect();
    ASSERT_TRUE(wait_until([&] { return runner->state() == AppState::running; }, 20s));
    const auto port = static_cast<std::uint16_t>(app_run_status_json(runner->status())["internal_port"].get<int>());
    ASSERT_TRUE(wait_until([&] { return platform::port_has_connection(port); }, 5s));
    runner->stop_and_wait();
    EXPECT_EQ(connections(), 0);
    char byte;
    EXPECT_LE(::recv(open.get(), &byte, 1, 0), 0);
}

TEST_F(AppRunnerTest, EveryStartUsesTheRunnersOwnPortAndAConnectionStraightThereKeepsTheAppAwake)
{
    std::shared_ptr<AppRunner> runner = runner_for(spec(HttpServer));
    ASSERT_TRUE(runner);
    // Held before the first start, so that nginx's configuration can name it.
    const std::optional<std::uint16_t> port = runner->server_port();
    ASSERT_TRUE(port);
    const auto status = [&] { return app_run_status_json(runner->status()); };
    const base::Result<void> started = runner->ensure_started();
    ASSERT_TRUE(started) << started.error();
    EXPECT_EQ(status()["internal_port"], *port);

    // A client of the server's own port, as nginx is while the app runs: nothing is relayed, and
    // still the app stays awake an hour later.
    std::optional<platform::FileDescriptor> straight = platform::connect_loopback(*port);
    ASSERT_TRUE(straight);
    const std::int64_t hour_later = steady_now_ns() + 3'600'000'000'000;
    runner->check(hour_later, 600);
    EXPECT_EQ(runner->state(), AppState::running);
    EXPECT_EQ(status()["connections"], 0);
    // Once it's gone the app sleeps an idle time later, and its next start is on the same port,
    // after the server before it has ended.
    straight.reset();
    ASSERT_TRUE(wait_until([&] { return !platform::port_has_connection(*port); }, 10s));
    runner->check(hour_later + 600'000'000'000, 600);
    EXPECT_EQ(runner->state(), AppState::sleeping);
    const base::Result<void> again = runner->ensure_started();
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(status()["internal_port"], *port);
    EXPECT_NE(platform::exchange_once(*port, "GET /hello.txt HTTP/1.0\r\n\r\n", 20s, 1 << 20)
                  .value_or("")
                  .find("hello from the app"),
              std::string::npos);
    runner->stop_and_wait();
}

TEST_F(AppRunnerTest, ASleepingAppsPortTakenByAnotherProgramMovesAndTheNextStartUsesTheNewOne)
{
    std::shared_ptr<AppRunner> runner = runner_for(spec(HttpServer));
    ASSERT_TRUE(runner);
    const std::optional<std::uint16_t> port = runner->server_port();
    ASSERT_TRUE(port);
    auto other = platform::listen_on_port(*port);
    ASSERT_TRUE(other) << other.error();
    runner->check(steady_now_ns(), 600);
    const std::optional<std::uint16_t> moved = runner->server_port();
    ASSERT_TRUE(moved);
    EXPECT_NE(*moved, *port);
    const base::Result<void> started = runner->ensure_started();
    ASSERT_TRUE(started) << started.error();
    EXPECT_EQ(app_run_status_json(runner->status())["internal_port"], *moved);
    runner->stop_and_wait();
}

TEST_F(AppRunnerTest, ConnectionsWaitingTogetherAreAllTakenAtOneWakeUpAndRelayed)
{
    std::shared_ptr<AppRunner> runner = runner_for(spec(HttpServer));
    ASSERT_TRUE(runner);
    const base::Result<void> started = runner->ensure_started();
    ASSERT_TRUE(started) << started.error();
    std::vector<platform::FileDescriptor> clients;
    for (int i = 0; i < 4; ++i) {
        std::optional<platform::FileDescriptor> client = platform::connect_loopback(front_port);
        ASSERT_TRUE(client);
        clients.push_back(std::move(*client));
    }
    // The loop calls accept once for a front socket found readable.
    runner->accept();
    EXPECT_EQ(app_run_status_json(runner->status())["connections"], 4);
    for (const platform::FileDescriptor& client : clients) {
        const std::string request = "GET /hello.txt HTTP/1.0\r\n\r\n";
        ASSERT_EQ(::send(client.get(), request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        std::string reply;
        char buffer[4096];
        while (platform::wait_descriptors({client.get()}, 20s) == std::vector<std::size_t>{0}) {
            const ssize_t got = ::recv(client.get(), buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(got));
        }
        EXPECT_NE(reply.find("hello from the app"), std::string::npos) << reply;
    }
    runner->stop_and_wait();
}

TEST_F(AppRunnerTest, AServerThatStopsTakingConnectionsIsNamedInThe502Page)
{
    // Takes the runner's first connection, which finds it answering, then listens no more.
    serve(spec("exec /usr/bin/python3 -c \"import os, socket, time; s = socket.create_server(('127.0.0.1', "
               "int(os.environ['PORT']))); s.accept(); s.close(); open('closed', 'w').close(); time.sleep(600)\""),
          600);
    (void)get("/");  // starts it; it may still have reached the server before the listener closed
    ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(project / "closed"); }, 20s)) << log();
    const std::string reply = get("/");
    EXPECT_EQ(reply.rfind("HTTP/1.1 502 Bad Gateway\r\n", 0), 0u) << reply;
    const nlohmann::json running = status();
    EXPECT_EQ(running["state"], "running");
    const std::string port = std::to_string(running["internal_port"].get<int>());
    EXPECT_NE(reply.find("the server isn&#39;t answering on port " + port), std::string::npos) << reply;
    EXPECT_TRUE(wait_until([&] { return status()["connections"] == 0; }, 5s));
}

TEST_F(AppRunnerTest, AConnectionNoThreadCanBeHadForIsClosedAndLoggedAndTheNextOneIsServed)
{
    serve(spec(HttpServer), 600);
    {
        test::NoNewThreads limit;
        ASSERT_EQ(limit.failure(), "");
        auto client = platform::connect_loopback(front_port);
        ASSERT_TRUE(client);
        const std::string line =
            "--- Zephrakon: a connection was closed without an answer: can't start a thread (Resource temporarily "
            "unavailable)\n";
        ASSERT_TRUE(wait_until([&] { return log().find(line) != std::string::npos; }, 30s)) << log();
        ASSERT_EQ(platform::wait_descriptors({client->get()}, 30s), std::vector<std::size_t>{0});
        char byte = 0;
        EXPECT_EQ(::read(client->get(), &byte, 1), 0);
    }
    EXPECT_NE(get("/hello.txt").find("hello from the app"), std::string::npos) << log();
    EXPECT_TRUE(wait_until([&] { return status()["connections"] == 0; }, 15s)) << status();
}

}  // namespace
}  // namespace zephrakon::service
