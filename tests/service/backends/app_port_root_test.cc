// A sleeping app whose internal port another user's program took meanwhile (root plays that
// user): the first request, which starts the app, gets the 502 page saying so, and that program
// never sees a connection; the app then moves to a free port and the next request is served.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/net/loopback_sockets.h"
#include "platform/net/port_probe.h"
#include "service/backends/app_runner.h"
#include "tests/support/free_ports.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;
namespace {

using namespace std::chrono_literals;

std::string fetch(const std::shared_ptr<AppRunner>& runner)
{
    std::optional<platform::FileDescriptor> client = platform::connect_loopback(runner->front().port);
    if (!client)
        return "no connection";
    runner->accept();
    const std::string request = "GET /hello.txt HTTP/1.0\r\nCookie: session=secret\r\n\r\n";
    (void)::send(client->get(), request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    for (ssize_t got; (got = ::recv(client->get(), buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, static_cast<std::size_t>(got));
    return reply;
}

// As the test user: an app runner whose port `taken` was free when it took it, and what its
// first two requests were answered.
std::string serve_beside(std::uint16_t taken)
{
    test::TempFolder web;
    test::TempFolder project;
    project.write("hello.txt", "hello from the app\n");
    AppSpec app;
    app.name = "shop";
    app.folder = project.path();
    app.command = "exec /usr/bin/python3 -m http.server {port} --bind 127.0.0.1";
    app.port = test::free_ports(1).front();
    AppRunnerContext context;
    context.folder = web.path();
    context.first_internal_port = taken;
    context.start_seconds = 20;
    // The port was free when the runner took it and when the start looked again: the other
    // program took it just after, the race that only the start's own check of the holder closes.
    int checks = 0;
    context.port_check = [&](std::uint16_t port) { return ++checks <= 2 || platform::port_is_free(port); };
    base::Result<std::shared_ptr<AppRunner>> runner = make_app_runner(app, context);
    if (!runner)
        return "no runner: " + runner.error();
    std::string text;
    const std::string first = fetch(*runner);
    // The page escapes the text for HTML.
    std::string named = port_held_by_another_user(taken);
    for (std::size_t at = named.find('\''); at != std::string::npos; at = named.find('\'', at))
        named.replace(at, 1, "&#39;");
    text += first.starts_with("HTTP/1.1 502") && first.find(named) != std::string::npos
        ? "first: 502 naming the other user's port\n"
        : "first: " + first + "\n";
    // After the pause that follows a failed start.
    std::string second;
    (void)test::wait_until(
        [&] {
            second = fetch(*runner);
            return second.find("hello from the app") != std::string::npos;
        },
        30s);
    text += second.find("hello from the app") != std::string::npos ? "second: the app's page\n" : "second: " + second;
    text += (*runner)->server_port() != taken ? "moved\n" : "not moved\n";
    (*runner)->stop_and_wait();
    return text;
}

TEST(AppPortAcrossUsers, AnotherUsersProgramOnASleepingAppsPortGetsNoRequest)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    const auto user = test::test_user();
    if (!user)
        GTEST_SKIP() << "no test user";
    const std::uint16_t port = test::free_port_run(8);
    ASSERT_NE(port, 0);
    auto other = platform::listen_on_port(port);
    ASSERT_TRUE(other) << other.error();

    const auto report = test::run_as_user(*user, [&] { return serve_beside(port); });
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, "first: 502 naming the other user's port\nsecond: the app's page\nmoved\n");
    EXPECT_FALSE(platform::accept_waiting_connection(**other)) << "the other user's program was connected to";
}

}  // namespace
}  // namespace zephrakon::service
