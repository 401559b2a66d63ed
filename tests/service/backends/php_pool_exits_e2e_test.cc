// How a pool treats workers that end, with stand-in php-cgi programs that end at once, and the
// refusals of making a pool.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/loopback_sockets.h"
#include "platform/process/process_tree.h"
#include "service/backends/make_php_pool.h"
#include "service/backends/php_pools.h"
#include "service/host/requests/backend_answers.h"
#include "tests/support/free_ports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using test::free_ports;
using test::TempFolder;

constexpr std::int64_t Second = 1'000'000'000;

// A PHP folder whose php-cgi is the shell script `body`.
fs::path fake_php(const TempFolder& folder, const std::string& body)
{
    // The shell runs the body under the name php-cgi, so the pool starts it like the real program.
    fs::path program = folder.write("php/php-cgi", "#!/bin/sh\n" + body + "\n");
    // The written file has to be made executable, or the pool couldn't launch it.
    fs::permissions(program, fs::perms::owner_all);
    // A plan wants the folder that holds php-cgi and not the program itself.
    return program.parent_path();
}

// The version appears in the messages about making the pool ("PHP 8.5.1 has no port"), the name in
// its folder and its log. With one port for each worker, ports alone set the number of workers.
PhpPoolPlan fake_plan(const fs::path& php_folder, std::size_t workers)
{
    PhpPoolPlan plan;
    plan.name = "php-8.5.1";
    plan.php_version = "8.5.1";
    plan.php_folder = php_folder;
    plan.ports = free_ports(workers);
    return plan;
}

// Waits until every worker of the runner has ended (its process is left to be collected).
void wait_for_exits(const PhpPoolRunner& runner)
{
    // A runner without processes returns at once. Running into the time limit isn't reported here;
    // the assertions after the next check show it.
    for (int pid : runner.pids()) {
        (void)test::wait_until(
            [&] {
                // The line looks like "123 (php-cgi) Z 1 ...". The name in brackets may itself
                // contain spaces and brackets, so the state is looked for after the last one.
                std::string stat = test::read_text("/proc/" + std::to_string(pid) + "/stat");
                std::size_t close = stat.rfind(')');
                // An empty text means the process is gone. A state of Z means it has ended but
                // hasn't been collected, which the runner still has to do in check to learn the
                // exit code.
                return close == std::string::npos || stat.compare(close + 1, 3, " Z ") == 0;
            },
            std::chrono::seconds(5));
    }
}

// Every worker ends at once, so each round finds both of them ended one second after their start.
// What separates the rows is the way they end.
TEST(PhpPoolExits, OnlyFailingQuickExitsFailThePool)
{
    struct Row {
        const char* name;
        const char* body;
        const char* error;  // empty: the pool keeps running
    };
    // A worker killed by a signal is reported the shell's way, as 128 plus the signal's number:
    // 128 + 9 = 137.
    const Row rows[] = {
        {"ends normally, as after its request limit", "exit 0", ""},
        {"fails", "exit 3", "php-cgi stops right after starting (exit 3); see php-8.5.1.php-errors.log"},
        {"killed by a signal", "kill -9 $$",
         "php-cgi stops right after starting (exit 137); see php-8.5.1.php-errors.log"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        base::Result<std::unique_ptr<PhpPoolRunner>> made =
            make_php_pool(fake_plan(fake_php(folder, row.body), 2), folder / "web");
        ASSERT_TRUE(made) << made.error();
        std::unique_ptr<PhpPoolRunner> runner = std::move(*made);
        runner->start(Second);
        std::int64_t now = Second;
        // The checks fall at 2, 3, 4 and 5 s. Once the pool has failed, the remaining rounds
        // change nothing, as its retry time is far off.
        for (int round = 0; round < 4; ++round) {
            wait_for_exits(*runner);
            now += Second;
            runner->check(now, 600);
        }
        if (std::string(row.error).empty()) {
            EXPECT_EQ(runner->state(), PoolState::running);
            // Both workers were replaced in every round, however quickly they ended, because exit
            // 0 is no failure.
            EXPECT_EQ(runner->pids().size(), 2u);
            EXPECT_EQ(runner->error(), "");
        } else {
            EXPECT_EQ(runner->state(), PoolState::failed);
            EXPECT_TRUE(runner->pids().empty());
            EXPECT_EQ(runner->error(), row.error);
        }
    }
}

// A worker counts as ended quickly by its age when a check finds it, and three such failures
// within 60 s fail the pool. The program ends at once in every row; the times of the checks alone
// decide.
TEST(PhpPoolExits, QuickExitsCountWithinSixtySeconds)
{
    struct Row {
        const char* name;
        std::vector<std::int64_t> checks;  // seconds; each finds the one worker ended
        PoolState expected;
    };
    // In the last row the checks at 30 and 60 find workers 29 s old, which are replaced without
    // counting. The quick ones are found at 1, 31 and 61, and 61 - 1 = 60 still lies within the
    // window.
    const Row rows[] = {
        // A worker found ended 6 s after its start is restarted without counting.
        {"late exits don't count", {6, 12, 18, 24}, PoolState::running},
        {"three within the window", {1, 2, 3}, PoolState::failed},
        // Quick at 1, 31 and 62 (each after a late check restarted it): 61 s apart.
        {"spread over 61 seconds", {1, 30, 31, 61, 62}, PoolState::running},
        {"spread over 60 seconds", {1, 30, 31, 60, 61}, PoolState::failed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        base::Result<std::unique_ptr<PhpPoolRunner>> made =
            make_php_pool(fake_plan(fake_php(folder, "exit 1"), 1), folder / "web");
        ASSERT_TRUE(made) << made.error();
        std::unique_ptr<PhpPoolRunner> runner = std::move(*made);
        runner->start(0);
        for (std::int64_t at : row.checks) {
            // The worker must have ended before the check, or the check would find it alive and
            // the row's times would no longer hold.
            wait_for_exits(*runner);
            runner->check(at * Second, 600);
        }
        EXPECT_EQ(runner->state(), row.expected);
    }
}

// A pool that is kept running can't wait for a connection to wake it, so check itself starts it
// again once the pause is over.
TEST(PhpPoolExits, KeepRunningPoolRestartsAfterTheRetryDelay)
{
    TempFolder folder;
    fs::path marker = folder / "fail";
    std::ofstream(marker).put('x');
    // Fails while the marker exists, then keeps running.
    PhpPoolPlan plan = fake_plan(fake_php(folder, "[ -e '" + marker.string() + "' ] && exit 2\nexec sleep 60"), 1);
    plan.keep_running = true;
    base::Result<std::unique_ptr<PhpPoolRunner>> made = make_php_pool(plan, folder / "web");
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<PhpPoolRunner> runner = std::move(*made);
    runner->start(0);
    // Three quick failures at 1, 2 and 3 s fail the pool, so the pause runs from 3 s.
    for (std::int64_t at : {1, 2, 3}) {
        wait_for_exits(*runner);
        runner->check(at * Second, 1);
    }
    ASSERT_EQ(runner->state(), PoolState::failed);
    // Has to go before the retry, so that the next worker skips the exit and stays.
    fs::remove(marker);
    // 32 - 3 = 29 s, one second short of the pause.
    runner->check(32 * Second, 1);
    EXPECT_EQ(runner->state(), PoolState::failed);
    // 33 - 3 = 30 s: the pause is over, and no connection was needed for the start.
    runner->check(33 * Second, 1);
    EXPECT_EQ(runner->state(), PoolState::running);
    // Never put to sleep, however long it is idle.
    runner->check(100 * Second, 1);
    // The pool has been up for 100 - 33 = 67 s without a request, far beyond the idle limit of 1
    // s.
    EXPECT_EQ(runner->state(), PoolState::running);
    EXPECT_EQ(runner->pids().size(), 1u);
}

// Whether the process is gone or only a zombie.
bool process_ended(int pid)
{
    // Works on a single id, so it can also follow a process that the runner no longer lists.
    std::string stat = test::read_text("/proc/" + std::to_string(pid) + "/stat");
    std::size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close + 1, 3, " Z ") == 0;
}

TEST(PhpPoolExits, WhatAnEndedWorkerLeftInItsGroupEndsOnceItsReplacementRuns)
{
    TempFolder folder;
    // Tells the script's two runs apart: the first worker finds no marker, creates it and leaves
    // the sleeper behind, the second finds it and stays.
    fs::path marker = folder / "started-once";
    fs::path stray_file = folder / "stray.pid";
    // The first worker leaves a process in its group behind and ends as after its request limit;
    // the replacement serves on.
    std::string body = "if [ ! -e '" + marker.string() + "' ]; then\n  : >'" + marker.string() +
        "'\n  sleep 60 &\n  echo $! >'" + stray_file.string() + "'\n  exit 0\nfi\nexec sleep 60";
    base::Result<std::unique_ptr<PhpPoolRunner>> made =
        make_php_pool(fake_plan(fake_php(folder, body), 1), folder / "web");
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<PhpPoolRunner> runner = std::move(*made);
    runner->start(Second);
    ASSERT_EQ(runner->pids().size(), 1u);
    int first = runner->pids()[0];
    wait_for_exits(*runner);
    // The script writes this file before it exits, so after the wait above it is complete.
    int stray = std::stoi(test::read_text(stray_file));

    // Collects the first worker and starts the replacement.
    runner->check(2 * Second, 600);
    ASSERT_EQ(runner->pids().size(), 1u);
    EXPECT_NE(runner->pids()[0], first);
    runner->check(3 * Second, 600);
    // The stray would sleep for 60 s by itself, so its end within 5 s has to come from the runner.
    EXPECT_TRUE(test::wait_until([&] { return process_ended(stray); }, std::chrono::seconds(5)));
    EXPECT_EQ(runner->state(), PoolState::running);
    // Clearing the old group must not touch the replacement, which belongs to a group of its own.
    EXPECT_EQ(runner->pids().size(), 1u);
}

// The service's shape: `workers` workers that share one port.
PhpPoolPlan shared_plan(const fs::path& php_folder, std::size_t workers)
{
    // One port and a separate number of workers, where fake_plan alone would give each worker a
    // port.
    PhpPoolPlan plan = fake_plan(php_folder, 1);
    plan.workers = workers;
    return plan;
}

// Each stand-in notes the socket it got as its standard input in <folder>/<pid>.socket.
std::string noting_socket_body(const fs::path& folder)
{
    // $$ is the shell's process id, and exec keeps it, so the file carries the id that the runner
    // lists. The link reads like "socket:[4711]", where equal numbers mean the same socket.
    return "readlink /proc/$$/fd/0 >'" + folder.string() + "'/$$.socket\nexec sleep 60";
}

// The workers note which socket they were given. Equal notes prove that they share one listening
// socket and don't each open the port.
TEST(PhpPoolExits, WorkersShareThePortAndAnEndedOneIsReplacedInItsPlace)
{
    TempFolder folder;
    base::Result<std::unique_ptr<PhpPoolRunner>> made =
        make_php_pool(shared_plan(fake_php(folder, noting_socket_body(folder.path())), 3), folder / "web");
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<PhpPoolRunner> runner = std::move(*made);
    runner->start(Second);
    ASSERT_EQ(runner->state(), PoolState::running);
    const std::vector<int> pids = runner->pids();
    ASSERT_EQ(pids.size(), 3u);
    EXPECT_EQ(runner->pid(), pids[0]);
    // The worker writes its note some time after start has returned, and the redirection creates
    // the file before there is text in it. So the wait is for content and not for the file.
    auto socket_of = [&](int pid) {
        const fs::path note = folder / (std::to_string(pid) + ".socket");
        EXPECT_TRUE(test::wait_until([&] { return !test::read_text(note).empty(); }, std::chrono::seconds(10)));
        return test::read_text(note);
    };
    const std::string socket = socket_of(pids[0]);
    // A search that may only match at position 0 tests how the text begins.
    EXPECT_EQ(socket.rfind("socket:[", 0), 0u) << socket;
    EXPECT_EQ(socket_of(pids[1]), socket);
    EXPECT_EQ(socket_of(pids[2]), socket);

    // The middle worker ends: one new worker takes its place, last in the list, on the same port.
    std::optional<platform::ProcessStatus> middle = platform::read_process_status(pids[1]);
    ASSERT_TRUE(middle);
    ASSERT_TRUE(platform::kill_if_same(*middle));
    // The kill takes effect a little later, and a check made too early would still count the
    // worker as running.
    ASSERT_TRUE(test::wait_until([&] { return process_ended(pids[1]); }, std::chrono::seconds(10)));
    runner->check(10 * Second, 600);
    const std::vector<int> after = runner->pids();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], pids[0]);
    // The list closes up and the new worker goes to its end: [a, b, c] becomes [a, c, new].
    EXPECT_EQ(after[1], pids[2]);
    EXPECT_NE(after[2], pids[1]);
    // The replacement gets the socket that the pool has held open all along, so the port isn't
    // opened anew.
    EXPECT_EQ(socket_of(after[2]), socket);
    EXPECT_EQ(runner->state(), PoolState::running);
}

// A missing program fails the pool at the first check, without waiting for three quick exits. The
// two healthy workers are ended as well, so a failed pool has no process left.
TEST(PhpPoolExits, AWorkerThatCantBeReplacedFailsThePoolAndEndsTheOthers)
{
    TempFolder folder;
    const fs::path php = fake_php(folder, "exec sleep 60");
    base::Result<std::unique_ptr<PhpPoolRunner>> made = make_php_pool(shared_plan(php, 3), folder / "web");
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<PhpPoolRunner> runner = std::move(*made);
    runner->start(Second);
    const std::vector<int> pids = runner->pids();
    ASSERT_EQ(pids.size(), 3u);

    // Only the start of a replacement needs the file, so its absence shows up in the next check.
    fs::remove(php / "php-cgi");
    std::optional<platform::ProcessStatus> first = platform::read_process_status(pids[0]);
    ASSERT_TRUE(first);
    ASSERT_TRUE(platform::kill_if_same(*first));
    ASSERT_TRUE(test::wait_until([&] { return process_ended(pids[0]); }, std::chrono::seconds(10)));
    runner->check(10 * Second, 600);
    EXPECT_EQ(runner->state(), PoolState::failed);
    EXPECT_EQ(runner->error(), "php-cgi is missing from " + php.string());
    EXPECT_TRUE(runner->pids().empty());
    EXPECT_FALSE(runner->pid());
    // The workers that still served the port went with the failure.
    EXPECT_TRUE(process_ended(pids[1]));
    // There is no waiting here: the others must have ended by the time check returns.
    EXPECT_TRUE(process_ended(pids[2]));
    // Not before the retry pause.
    EXPECT_FALSE(runner->start_due(39 * Second));
    // The pool failed at 10 s, so the pause of 30 s ends at 40 s, and that moment already counts.
    EXPECT_TRUE(runner->start_due(40 * Second));
}

// A refused pool has no runner, but its error is kept under its name and it still appears in the
// status as failed.
TEST(PhpPoolExits, PoolsThatCantBeMade)
{
    TempFolder folder;
    fs::path php = fake_php(folder, "exit 0");
    // Port 0 lets the system choose a free port. The listener must live until the rows are done,
    // as it is what makes that port taken.
    auto listening = platform::listen_on_port(0);
    ASSERT_TRUE(listening) << listening.error();
    std::unique_ptr<platform::Listener> taken = std::move(*listening);

    struct Row {
        const char* name;
        // Each row spoils one thing in a plan that would otherwise work.
        std::function<void(PhpPoolPlan&)> change;
        std::string error;
    };
    const Row rows[] = {
        {"no port", [](PhpPoolPlan& plan) { plan.ports.clear(); }, "PHP 8.5.1 has no port"},
        {"one missing extension", [](PhpPoolPlan& plan) { plan.settings.added_extensions = {"redis"}; },
         "PHP 8.5.1 has no extension redis"},
        {"two missing extensions",
         [](PhpPoolPlan& plan) {
             plan.settings.added_extensions = {"redis", "xdebug"};
         },
         "PHP 8.5.1 has no extensions redis, xdebug"},
        {"no php-cgi", [&](PhpPoolPlan& plan) { plan.php_folder = folder / "nothing"; },
         "PHP 8.5.1 in " + (folder / "nothing").string() + " has no php-cgi"},
        {"port taken", [&](PhpPoolPlan& plan) { plan.ports.push_back(taken->port); },
         "port " + std::to_string(taken->port) + " is taken"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new plan for every row, so the changes don't add up.
        PhpPoolPlan plan = fake_plan(php, 1);
        row.change(plan);
        PhpPools pools(folder / "web");
        pools.reload({plan}, 0);
        EXPECT_EQ(pools.find(plan.name), nullptr);
        EXPECT_EQ(pools.make_error(plan.name), row.error);
        nlohmann::json status = php_pools_json(pools.status(0));
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0]["state"], "failed");
        EXPECT_EQ(status[0]["error"], row.error);
        // The first port of a refused pool isn't kept listening.
        if (!plan.ports.empty() && plan.ports[0] != taken->port) {
            // In the row with the taken port, the plan's first port is free and only the second is
            // refused. Being able to listen on the first again shows that it was given back.
            auto again = platform::listen_on_port(plan.ports[0]);
            EXPECT_TRUE(again) << again.error();
        }
    }
    // A pool refused for its port still wrote its php.ini.
    EXPECT_TRUE(fs::is_regular_file(folder / "web/pools/php-8.5.1/php.ini"));
}

// The name decides what a reload keeps: the same name keeps its runner and takes over the new
// plan, a name that is no longer planned is dropped.
TEST(PhpPoolExits, ReloadKeepsRunnersOfPlannedNamesAndReleasesTheRest)
{
    TempFolder folder;
    fs::path php = fake_php(folder, "exec sleep 60");
    PhpPoolPlan first = fake_plan(php, 1);
    // Gets a free port of its own from fake_plan; only the name has to be changed by hand.
    PhpPoolPlan second = fake_plan(php, 1);
    second.name = "php-8.5.1-abcd0123";
    PhpPools pools(folder / "web");
    pools.reload({first, second}, 0);
    std::shared_ptr<PhpPoolRunner> kept = pools.find(first.name);
    ASSERT_NE(kept, nullptr);
    kept->start(0);
    ASSERT_EQ(kept->pids().size(), 1u);

    first.sites = {"one", "two"};
    first.keep_running = true;
    pools.reload({first}, Second);
    // Compares the pointers, so it has to be the same runner and not an equal one made anew.
    EXPECT_EQ(pools.find(first.name), kept);
    EXPECT_EQ(kept->plan().sites, (std::vector<std::string>{"one", "two"}));
    // The worker started before the reload is still counted: new sites don't interrupt running
    // requests.
    EXPECT_EQ(kept->pids().size(), 1u);
    // No one here holds the second runner, so dropping it from the pools is enough to close its
    // port.
    EXPECT_EQ(pools.find(second.name), nullptr);
    // The released pool's port is free again.
    auto again = platform::listen_on_port(second.ports[0]);
    EXPECT_TRUE(again) << again.error();
}

}  // namespace
}  // namespace zephrakon::service
