// PHP pools with Debian's real php-cgi: started by a waiting connection, asleep when idle, failed
// and retried when php-cgi can't run, the project's own php.ini values in force, and sessions in
// the pool's own folder.
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "platform/net/loopback_sockets.h"
#include "platform/process/process_tree.h"
#include "service/backends/make_php_pool.h"
#include "service/backends/php_pools.h"
#include "service/host/requests/backend_answers.h"
#include "service/host/wiring/php_pool_host.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/fastcgi_client.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using test::FastCgiRequest;
using test::free_ports;
using test::TempFolder;

// The pool's clock is a count of nanoseconds that the caller passes in, so a test moves time by
// hand: 15 * Second is fifteen seconds on that clock, without any waiting.
constexpr std::int64_t Second = 1'000'000'000;

// The page prints the memory_limit in force in the worker, which is how the tests see whether a
// setting got through. The greeting appears only for a POST.
const char* const PageScript = R"(<?php
if ($_SERVER['REQUEST_METHOD'] === 'POST') {
    echo 'hello ', htmlspecialchars($_POST['name'] ?? ''), "\n";
}
echo 'PHP ', PHP_VERSION, ' memory_limit=', ini_get('memory_limit'), "\n";
)";

// Most tests here drive PhpPools directly and play the supervisor themselves: they pass in the
// time, report waiting connections and call check. The last two leave that to the real pool loop,
// in this process or in a helper.
class PhpPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing PHP is a failure and not a skip. FAIL leaves SetUp, and GoogleTest then
        // doesn't run the test's body.
        if (test::debian_php_version().empty())
            FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
        php_folder_ = test::make_debian_php_runtime(folder_ / "runtimes");
        page_ = folder_.write("site/index.php", PageScript);
    }

    // The number of workers becomes the number of ports, so each port gets one worker. The name
    // also serves as the pool's folder name below web/pools and as the start of its log's name.
    PhpPoolPlan plan(std::size_t workers, PhpIniSettings settings = {}) const
    {
        PhpPoolPlan plan;
        plan.php_version = test::debian_php_version();
        plan.name = "php-" + plan.php_version + "-test";
        plan.php_folder = php_folder_;
        plan.settings = std::move(settings);
        plan.sites = {"hello"};
        // The ports are only picked here. The pool takes them when the plan is loaded.
        plan.ports = free_ports(workers);
        return plan;
    }

    FastCgiRequest page_request() const { return FastCgiRequest{page_.string(), "GET", "", "", {}}; }

    // Sends the request while this thread plays the supervisor: the pool's socket has the
    // connection waiting, so the pool is woken (or the connection dropped) at `now`.
    std::optional<std::string> request_through(PhpPools& pools, std::uint16_t port, std::int64_t now,
                                               const FastCgiRequest& request)
    {
        // The exchange blocks until the answer is complete, so it needs its own thread. With a
        // deferred launch it would start only at get(), and the loop below would wait for a
        // connection that never comes.
        auto answer = std::async(std::launch::async, [&] { return test::fastcgi_exchange(port, request); });
        // At most 50 rounds of 100 ms, so about five seconds for the connection to arrive.
        for (int round = 0; round < 50; ++round) {
            std::vector<PhpPools::SleepingSocket> sockets = pools.sleeping_sockets();
            std::vector<const platform::Listener*> listeners;
            // The listeners keep the order of the sockets, so an index from wait_readable fits
            // both lists.
            for (const auto& socket : sockets)
                listeners.push_back(socket.listener);
            std::vector<std::size_t> ready = platform::wait_readable(listeners, std::chrono::milliseconds(100));
            for (std::size_t index : ready)
                pools.connection_waiting(sockets[index], now);
            // No sleeping socket means that no pool has to be woken: the running workers accept
            // the connection themselves.
            if (!ready.empty() || sockets.empty())
                break;
        }
        // Waits for the client thread, which uses this function's arguments by reference. The
        // result is empty when the connection was closed without an answer.
        return answer.get();
    }

    TempFolder folder_;
    fs::path php_folder_;
    fs::path page_;
};

// Loading the plan opens the ports but starts no process. The first connection, on either port,
// starts all the workers.
TEST_F(PhpPoolTest, SleepsWithoutProcessesUntilAConnectionWakesIt)
{
    PhpPools pools(folder_ / "web");
    PhpPoolPlan planned = plan(2);
    pools.reload({planned}, 0);
    std::shared_ptr<PhpPoolRunner> runner = pools.find(planned.name);
    ASSERT_NE(runner, nullptr) << pools.make_error(planned.name);
    EXPECT_EQ(runner->state(), PoolState::sleeping);
    EXPECT_FALSE(runner->pid());
    EXPECT_TRUE(runner->pids().empty());
    EXPECT_EQ(php_pools_json(pools.status(0))[0]["state"], "sleeping");
    EXPECT_FALSE(php_pools_json(pools.status(0))[0].contains("pid"));

    // The request goes to the second port, yet both workers must be running afterwards.
    std::optional<std::string> page = request_through(pools, planned.ports[1], Second, page_request());
    ASSERT_TRUE(page);
    // The plan carries no settings here, so 512M is the value a pool gets by default.
    EXPECT_NE(page->find("PHP " + test::debian_php_version() + " memory_limit=512M"), std::string::npos) << *page;
    EXPECT_EQ(runner->state(), PoolState::running);
    EXPECT_EQ(runner->pids().size(), 2u);
    nlohmann::json status = php_pools_json(pools.status(3 * Second));
    EXPECT_EQ(status[0]["state"], "running");
    EXPECT_EQ(status[0]["pids"].size(), 2u);
    // The last connection was reported at 1 s and the status is asked for at 3 s, which makes 2 s
    // idle.
    EXPECT_EQ(status[0]["idle_s"], 2);

    // A form posted to the same worker round-trips.
    FastCgiRequest form = page_request();
    form.method = "POST";
    // Decoded, the name is "Zeph & co". htmlspecialchars then turns the ampersand into &amp;, the
    // form looked for below.
    form.body = "name=Zeph%20%26%20co";
    // The workers are running and accept by themselves, so the request needs no help from the
    // supervisor's side.
    std::optional<std::string> answer = test::fastcgi_exchange(planned.ports[0], form);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->find("hello Zeph &amp; co"), std::string::npos) << *answer;
}

TEST_F(PhpPoolTest, IdlePoolSleepsAndTheNextRequestWakesItAgain)
{
    PhpPools pools(folder_ / "web");
    PhpPoolPlan planned = plan(1);
    pools.reload({planned}, 0);
    std::shared_ptr<PhpPoolRunner> runner = pools.find(planned.name);
    ASSERT_NE(runner, nullptr) << pools.make_error(planned.name);
    // Wakes the pool at 10 s on its clock, the moment the idle time is counted from.
    ASSERT_TRUE(request_through(pools, planned.ports[0], 10 * Second, page_request()));
    std::vector<int> first_pids = runner->pids();
    ASSERT_EQ(first_pids.size(), 1u);

    // Within the idle time the worker stays; once it has passed, the pool sleeps with no process.
    runner->check(14 * Second, 5);
    EXPECT_EQ(runner->state(), PoolState::running);
    // The same process id shows that the worker was left alone and not restarted.
    EXPECT_EQ(runner->pids(), first_pids);
    // The limit itself counts as passed: 15 - 10 = 5 s idle with a limit of 5 s puts the pool to
    // sleep, while 4 s did not.
    runner->check(15 * Second, 5);
    EXPECT_EQ(runner->state(), PoolState::sleeping);
    EXPECT_TRUE(runner->pids().empty());

    std::optional<std::string> page = request_through(pools, planned.ports[0], 20 * Second, page_request());
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("memory_limit=512M"), std::string::npos);
    EXPECT_EQ(runner->state(), PoolState::running);
    EXPECT_EQ(runner->pids().size(), 1u);
}

// The same setting is given at two levels, and the project's 123M must win over the 200M of the
// custom php.ini text.
TEST_F(PhpPoolTest, ProjectValuesReachThePage)
{
    PhpIniSettings settings;
    settings.series = "8.2";
    settings.custom_ini = "memory_limit = 200M\n";
    settings.project_ini = {{"memory_limit", "123M"}};
    PhpPools pools(folder_ / "web");
    PhpPoolPlan planned = plan(1, settings);
    pools.reload({planned}, 0);
    ASSERT_NE(pools.find(planned.name), nullptr) << pools.make_error(planned.name);
    std::optional<std::string> page = request_through(pools, planned.ports[0], Second, page_request());
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("memory_limit=123M"), std::string::npos) << *page;
}

// Debian's PHP would keep sessions in /var/lib/php/sessions, which a user can write but not list:
// the session clean-up then fails, and with display_errors on its notice breaks the page.
TEST_F(PhpPoolTest, SessionsUploadsAndTemporaryFilesStayInThePoolsOwnFolders)
{
    fs::path script = folder_.write("site/session.php", R"(<?php
session_start();
$_SESSION['visits'] = ($_SESSION['visits'] ?? 0) + 1;
echo 'id=', session_id(), "\n";
echo 'uploads=', ini_get('upload_tmp_dir'), "\n", 'temp=', sys_get_temp_dir(), "\n";
session_write_close();
echo "done\n";
)");
    PhpIniSettings settings;
    settings.project_ini = {{"session.gc_divisor", "1"}, {"session.gc_probability", "1"}};  // a clean-up every start
    PhpPools pools(folder_ / "web");
    PhpPoolPlan planned = plan(1, settings);
    pools.reload({planned}, 0);
    ASSERT_NE(pools.find(planned.name), nullptr) << pools.make_error(planned.name);
    std::optional<std::string> page =
        request_through(pools, planned.ports[0], Second, FastCgiRequest{script.string(), "GET", "", "", {}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->find("Notice"), std::string::npos) << *page;
    EXPECT_EQ(page->find("Warning"), std::string::npos) << *page;
    // The last line of the script shows that it ran to its end, so the id and the folders read
    // below have been printed.
    ASSERT_NE(page->find("done\n"), std::string::npos) << *page;

    fs::path pool = folder_ / "web" / "pools" / planned.name;
    // Steps over the three characters of "id=" and reads up to the end of the line: "id=abc" gives
    // "abc". The search is case-sensitive, so a PHPSESSID= in a cookie header wouldn't match.
    std::size_t id_at = page->find("id=") + 3;
    std::string id = page->substr(id_at, page->find('\n', id_at) - id_at);
    ASSERT_FALSE(id.empty()) << *page;
    // PHP's file session handler names its files sess_ followed by the session id.
    fs::path session_file = pool / "sessions" / ("sess_" + id);
    ASSERT_TRUE(fs::is_regular_file(session_file)) << *page;
    // Mode 0600: session data is readable for the owner alone.
    EXPECT_EQ(fs::status(session_file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(page->find("uploads=" + (pool / "uploads").string() + "\n"), std::string::npos) << *page;
    EXPECT_NE(page->find("temp=" + (pool / "tmp").string() + "\n"), std::string::npos) << *page;
    for (const char* name : {"sessions", "uploads", "tmp"}) {
        SCOPED_TRACE(name);
        // Mode 0700, so other users can't even list the names, which contain the session ids.
        EXPECT_EQ(fs::status(pool / name).permissions(), fs::perms::owner_all);
    }
}

TEST_F(PhpPoolTest, PhpThatCantStartFailsThePoolUntilTheRetryTime)
{
    // php-cgi ends at once when its preload script can't be read.
    PhpIniSettings settings;
    settings.series = "8.2";
    settings.custom_ini =
        "opcache.preload = " + (folder_ / "missing-preload.php").string() + "\nopcache.preload_user = nobody\n";
    PhpPools pools(folder_ / "web");
    PhpPoolPlan planned = plan(1, settings);
    pools.reload({planned}, 0);
    std::shared_ptr<PhpPoolRunner> runner = pools.find(planned.name);
    ASSERT_NE(runner, nullptr) << pools.make_error(planned.name);

    // The supervisor's start: each php-cgi dies before it accepts anything. The pool's clock
    // keeps pace with the real one, so a php-cgi slow to die on a busy machine still ends "soon".
    runner->start(Second);
    // Starting counts as done once the processes are launched. That they die is found only by a
    // later check.
    ASSERT_EQ(runner->state(), PoolState::running);
    std::int64_t now = Second;
    const auto started = std::chrono::steady_clock::now();
    (void)test::wait_until(
        [&] {
            // Lays the real time since the start onto the pool's clock: 2.5 s after the start the
            // pool is told 3.5 s.
            now = Second + std::chrono::nanoseconds(std::chrono::steady_clock::now() - started).count();
            runner->check(now, 600);
            return runner->state() != PoolState::running;
        },
        std::chrono::seconds(40));
    // The time of the check that failed the pool stays in `now`, and the pause below is measured
    // from it.
    ASSERT_EQ(runner->state(), PoolState::failed);
    EXPECT_TRUE(runner->pids().empty());
    EXPECT_EQ(runner->error(),
              "php-cgi stops right after starting (exit 255); see " + planned.name + ".php-errors.log");
    // The status reports the same text as the runner, so the user sees the exit code and the log
    // to read.
    EXPECT_EQ(php_pools_json(pools.status(now))[0]["error"], runner->error());

    // Before the pause is over a request is closed at once and the pool stays failed.
    EXPECT_FALSE(request_through(pools, planned.ports[0], now + 29 * Second, page_request()));
    // 29 s after the failure is still inside the pause of 30 s. The failed pool goes on listening,
    // which is how it can close the connection at once.
    EXPECT_EQ(runner->state(), PoolState::failed);
    // After it, the next connection starts the pool again.
    std::optional<platform::FileDescriptor> waiting = platform::connect_loopback(planned.ports[0]);
    // An open connection is enough to wake the pool. No request is sent, so the test doesn't wait
    // for an answer that this php-cgi can't give.
    ASSERT_TRUE(waiting);
    std::vector<PhpPools::SleepingSocket> sockets = pools.sleeping_sockets();
    ASSERT_EQ(sockets.size(), 1u);
    // Exactly 30 s after the failure the pause is over.
    pools.connection_waiting(sockets[0], now + 30 * Second);
    EXPECT_EQ(runner->state(), PoolState::running);
    // The old error stays while the pool is running again, as a start alone doesn't prove that
    // php-cgi works now.
    EXPECT_EQ(runner->error(),
              "php-cgi stops right after starting (exit 255); see " + planned.name + ".php-errors.log");
}

// PhpPoolHost has its own loop and real time, so nothing here reports connections or calls check.
// The idle limit is 1 s to keep the test short.
TEST_F(PhpPoolTest, PoolLoopWakesAndPutsToSleepOnItsOwn)
{
    PhpPoolHost host(folder_ / "web", 1);
    PhpPoolPlan planned = plan(2);
    host.reload({planned});
    EXPECT_EQ(php_pools_json(host.status())[0]["state"], "sleeping");

    std::optional<std::string> page = test::fastcgi_exchange(planned.ports[0], page_request());
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("memory_limit=512M"), std::string::npos);
    EXPECT_EQ(php_pools_json(host.status())[0]["state"], "running");

    // The loop decides when the second is over, so the state is polled for up to 10 s and not read
    // once.
    ASSERT_TRUE(test::wait_until([&] { return php_pools_json(host.status())[0]["state"] == "sleeping"; },
                                 std::chrono::seconds(10)));
    EXPECT_FALSE(php_pools_json(host.status())[0].contains("pids"));
    // The other port must wake the sleeping pool just as well.
    page = test::fastcgi_exchange(planned.ports[1], page_request());
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("memory_limit=512M"), std::string::npos);
}

// The host runs as a separate process, so it can be killed with no chance to clean up after
// itself. The workers must end all the same.
TEST_F(PhpPoolTest, KilledHostLeavesNoPhpCgiBehind)
{
    const std::uint16_t port = free_ports(1)[0];
    ProcessRequest request;
    request.program = fs::path(ZEPHRAKON_BUILD_DIR) / "bin/zephrakon-pool-host-helper";
    // The order is the helper's: web folder, PHP folder, workers, port. Two workers on one port is
    // the sharing form of a pool.
    request.args = {(folder_ / "web").string(), php_folder_.string(), "2", std::to_string(port)};
    request.log_file = folder_ / "helper.log";
    std::string error;
    std::unique_ptr<ChildProcess> host = start_process(request, error);
    ASSERT_NE(host, nullptr) << error;
    (void)test::wait_until([&] { return !test::read_text(folder_ / "helper.log").empty(); }, std::chrono::seconds(10));
    // The helper prints the pool's error in place of "ready", so comparing the whole log shows the
    // reason when the pool couldn't be made.
    ASSERT_EQ(test::read_text(folder_ / "helper.log"), "ready\n");

    std::optional<std::string> page = test::fastcgi_exchange(port, page_request());
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("memory_limit=512M"), std::string::npos);
    // Two workers on the one port: each a php-cgi parent and its serving child, which the other
    // parent may still be forking.
    std::vector<platform::ProcessStatus> workers;
    ASSERT_TRUE(test::wait_until(
        [&] {
            // Takes children of children too: two workers of two processes each make four.
            workers = platform::descendants_of(platform::list_processes(), host->pid());
            return workers.size() == 4;
        },
        std::chrono::seconds(10)))
        << workers.size();

    // The status read here identifies the process, so the kill can't hit another one that has
    // since been given the same id.
    std::optional<platform::ProcessStatus> host_status = platform::read_process_status(host->pid());
    ASSERT_TRUE(host_status);
    ASSERT_TRUE(platform::kill_if_same(*host_status));
    for (const platform::ProcessStatus& worker : workers) {
        const bool gone = test::wait_until(
            [&] {
                std::optional<platform::ProcessStatus> now = platform::read_process_status(worker.pid);
                // Counts as gone when the id is free, when only a zombie is left, or when the
                // start time differs because the id now belongs to a new process.
                return !now || now->state == 'Z' || now->start_ticks != worker.start_ticks;
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(gone) << "php-cgi " << worker.pid << " outlived the killed host";
    }
}

}  // namespace
}  // namespace zephrakon::service
