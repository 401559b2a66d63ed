// A pool's workers with Debian's real php-cgi, driven by the service's pool loop, in the shape the
// service plans: all workers on one port. Each worker is a php-cgi parent with one serving child,
// forked again after the request limit; a crashed child is forked again by its parent, a parent
// that dies is replaced and takes its child along, and the status names one process per worker
// throughout.
#include <algorithm>
#include <chrono>
#include <set>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process/process_tree.h"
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
using namespace std::chrono_literals;
using test::FastCgiRequest;
using test::wait_until;

// The serving process names itself, so a test sees which one answered.
const char* const PidScript = "<?php echo 'pid=', getmypid(), \"\\n\";\n";

class PhpPoolWorkersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::debian_php_version().empty())
            FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
        php_folder_ = test::make_debian_php_runtime(folder_ / "runtimes");
        script_ = folder_.write("site/pid.php", PidScript);
    }

    // Starts a pool of `workers` on one port in the host and wakes it with a first request.
    void start_pool(std::size_t workers)
    {
        plan_.php_version = test::debian_php_version();
        plan_.name = "php-" + plan_.php_version + "-workers";
        plan_.php_folder = php_folder_;
        plan_.sites = {"hello"};
        plan_.ports = test::free_ports(1);
        plan_.workers = workers;
        host_.reload({plan_});
        ASSERT_EQ(php_pools_json(host_.status())[0]["state"], "sleeping") << php_pools_json(host_.status()).dump();
        ASSERT_NE(serving_pid(plan_.ports[0]), 0);
        ASSERT_EQ(php_pools_json(host_.status())[0]["state"], "running");
        // The other parents fork their children meanwhile.
        ASSERT_TRUE(wait_until(
            [&] {
                const std::vector<int> pids = status_pids();
                return pids.size() == workers &&
                    std::all_of(pids.begin(), pids.end(), [](int pid) { return live_descendants(pid).size() == 1; });
            },
            10s))
            << php_pools_json(host_.status()).dump();
    }

    // The pid of the php-cgi process that answered a request on `port`; 0 without an answer.
    int serving_pid(std::uint16_t port)
    {
        std::optional<std::string> page =
            test::fastcgi_exchange(port, FastCgiRequest{script_.string(), "GET", "", "", {}});
        if (!page)
            return 0;
        std::size_t at = page->find("pid=");
        return at == std::string::npos ? 0 : std::stoi(page->substr(at + 4));
    }

    // The status' worker ids.
    std::vector<int> status_pids()
    {
        nlohmann::json pool = php_pools_json(host_.status())[0];
        return pool.contains("pids") ? pool["pids"].get<std::vector<int>>() : std::vector<int>{};
    }

    // The live processes below `pid` (zombies left out).
    static std::vector<platform::ProcessStatus> live_descendants(int pid)
    {
        std::vector<platform::ProcessStatus> found = platform::descendants_of(platform::list_processes(), pid);
        std::erase_if(found, [](const platform::ProcessStatus& process) { return process.state == 'Z'; });
        return found;
    }

    static bool ended(const platform::ProcessStatus& process)
    {
        std::optional<platform::ProcessStatus> now = platform::read_process_status(process.pid);
        return !now || now->state == 'Z' || now->start_ticks != process.start_ticks;
    }

    test::TempFolder folder_;
    fs::path php_folder_;
    fs::path script_;
    PhpPoolPlan plan_;
    PhpPoolHost host_{folder_ / "web", 600};
};

TEST_F(PhpPoolWorkersTest, EveryWorkersChildTakesRequestsFromTheOnePort)
{
    start_pool(3);
    const std::vector<int> pids = status_pids();
    ASSERT_EQ(pids.size(), 3u);
    std::set<int> children;
    for (int pid : pids) {
        SCOPED_TRACE(pid);
        const std::vector<platform::ProcessStatus> below = live_descendants(pid);
        ASSERT_EQ(below.size(), 1u);
        EXPECT_EQ(below[0].group, pid);
        children.insert(below[0].pid);
    }

    // Three requests held open at once, each by a page that notes its arrival and waits for the
    // release: all three children must have taken one from the shared port.
    const fs::path marks = folder_ / "marks";
    fs::create_directories(marks);
    const fs::path held = folder_.write("site/held.php",
                                        "<?php\n$marks = '" + marks.string() +
                                            "';\ntouch(\"$marks/\" . getmypid());\n"
                                            "while (!file_exists(\"$marks/release\")) usleep(10000);\n"
                                            "echo 'pid=', getmypid(), \"\\n\";\n");
    std::vector<std::optional<std::string>> pages(3);
    std::vector<std::thread> clients;
    for (std::optional<std::string>& page : pages)
        clients.emplace_back([&] {
            page = test::fastcgi_exchange(plan_.ports[0], FastCgiRequest{held.string(), "GET", "", "", {}});
        });
    const bool all_arrived =
        wait_until([&] { return std::distance(fs::directory_iterator(marks), fs::directory_iterator()) == 3; }, 10s);
    folder_.write("marks/release", "");
    for (std::thread& client : clients)
        client.join();
    EXPECT_TRUE(all_arrived);
    std::set<int> answered;
    for (const std::optional<std::string>& page : pages) {
        ASSERT_TRUE(page);
        answered.insert(std::stoi(page->substr(page->find("pid=") + 4)));
    }
    EXPECT_EQ(answered, children);
}

TEST_F(PhpPoolWorkersTest, PhpsStateIsNewAfterFiveHundredRequestsWithoutANewWorker)
{
    start_pool(1);
    const std::vector<int> pids = status_pids();
    ASSERT_EQ(pids.size(), 1u);
    // The request that woke the pool and 499 more reach the same child, the next one a new child
    // forked by the same parent.
    const int first = serving_pid(plan_.ports[0]);
    ASSERT_NE(first, 0);
    for (int request = 3; request <= 500; ++request)
        ASSERT_EQ(serving_pid(plan_.ports[0]), first) << "request " << request;
    const int next = serving_pid(plan_.ports[0]);
    ASSERT_NE(next, 0);
    EXPECT_NE(next, first);
    EXPECT_EQ(status_pids(), pids);
    const std::vector<platform::ProcessStatus> below = live_descendants(pids[0]);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_EQ(below[0].pid, next);
}

TEST_F(PhpPoolWorkersTest, ACrashedChildIsForkedAgainByItsParent)
{
    start_pool(2);
    const std::vector<int> pids = status_pids();
    ASSERT_EQ(pids.size(), 2u);
    const std::vector<platform::ProcessStatus> children = live_descendants(pids[1]);
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(::kill(children[0].pid, SIGSEGV), 0);

    ASSERT_TRUE(wait_until(
        [&] {
            const std::vector<platform::ProcessStatus> now = live_descendants(pids[1]);
            return now.size() == 1 && now[0].pid != children[0].pid;
        },
        10s));
    const int answered = serving_pid(plan_.ports[0]);
    EXPECT_NE(answered, 0);
    EXPECT_NE(answered, children[0].pid);
    // The worker stayed: same parent, still running, nothing counted against the pool.
    EXPECT_EQ(status_pids(), pids);
    EXPECT_EQ(php_pools_json(host_.status())[0]["state"], "running");
    EXPECT_FALSE(php_pools_json(host_.status())[0].contains("error"));
}

TEST_F(PhpPoolWorkersTest, AWorkerWhoseParentDiesIsReplacedAndItsChildGoes)
{
    start_pool(2);
    const std::vector<int> pids = status_pids();
    ASSERT_EQ(pids.size(), 2u);
    const std::vector<platform::ProcessStatus> children = live_descendants(pids[0]);
    ASSERT_EQ(children.size(), 1u);
    std::optional<platform::ProcessStatus> parent = platform::read_process_status(pids[0]);
    ASSERT_TRUE(parent);
    ASSERT_TRUE(platform::kill_if_same(*parent));

    // The orphaned child would go on serving the port: it goes with its parent's worker.
    EXPECT_TRUE(wait_until([&] { return ended(children[0]); }, 10s))
        << "child " << children[0].pid << " outlived its parent";
    // Two workers again, the new one with its own child.
    std::vector<int> now;
    ASSERT_TRUE(wait_until(
        [&] {
            now = status_pids();
            return now.size() == 2 && std::count(now.begin(), now.end(), pids[0]) == 0 &&
                std::all_of(now.begin(), now.end(), [](int pid) { return live_descendants(pid).size() == 1; });
        },
        10s))
        << php_pools_json(host_.status()).dump();
    EXPECT_EQ(std::count(now.begin(), now.end(), pids[1]), 1);
    const int answered = serving_pid(plan_.ports[0]);
    EXPECT_NE(answered, 0);
    EXPECT_NE(answered, children[0].pid);
    EXPECT_EQ(php_pools_json(host_.status())[0]["state"], "running");
}

}  // namespace
}  // namespace zephrakon::service
