// The worker against a real zephrakond on a private instance: projects added, switched and
// listed, a side request, and the connection lost and found again.
#include "window/worker/service_worker.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// Starts a private service and a worker for each test. The worker runs by itself; a test gives it
// work and then polls its snapshots with take_until(), which leaves the latest in last_.
class ServiceWorkerService : public ::testing::Test {
protected:
    ServiceWorkerService()
        : instance_value_(test::unique_instance_value("worker"))
    {
        fs::create_directories(temp_.path() / "home");
        fs::create_directories(temp_.path() / "sites" / "blog");
        // Set before the worker is made, because nothing passed to the worker names the instance.
        environment_.set("ZEPHRAKON_INSTANCE", instance_value_);
        start_service();
        // The callback accepts every message and does nothing with it, as these tests poll for
        // snapshots and don't wait to be told.
        worker_ = std::make_unique<ServiceWorker>([](std::uint32_t) { return true; }, 0x8002, UiLanguage::english);
    }

    ~ServiceWorkerService() override
    {
        // The worker goes first, so it doesn't see the service leave and start looking for it
        // again.
        worker_.reset();
        quit_service();
    }

    void start_service()
    {
        // The data and the home folder lie in the temporary folder, away from the user's own. A
        // second start uses the same instance value and data folder, which is how a running worker
        // can find the service again.
        service_ = std::make_unique<test::ServiceProcess>(test::ServiceOptions{
            instance_value_, temp_.path() / "data", {}, {{"HOME", (temp_.path() / "home").string()}}, {}});
        ASSERT_TRUE(service_->wait_ready()) << service_->error_output();
    }

    void quit_service()
    {
        // A service that was never started or has already ended is left alone, so this can be
        // called in the middle of a test and again at its end.
        if (!service_ || service_->ended())
            return;
        std::string error;
        // A failed connection isn't reported here: the wait below still gives the process its time
        // to end.
        if (auto client = test::kept(client::connect_service(service_->instance(), 10000), error))
            (void)client->call("quit", json::object());
        (void)service_->wait_exit(10s);
    }

    // Asks the service over a new connection, past the worker, so a test can compare the worker's
    // view with the service's own. Without a good reply the result is a null value.
    json call(const std::string& method, const json& params)
    {
        std::string error;
        auto client = test::kept(client::connect_service(service_->instance(), 10000), error);
        EXPECT_TRUE(client) << error;
        auto reply = client ? client->call(method, params) : std::nullopt;
        return reply && reply->ok ? reply->result : json();
    }

    // Polls until the condition holds and returns false after 30 seconds. Method results are moved
    // into one list because last_ is replaced on each turn. They are added before the condition is
    // asked, so the condition may count them.
    bool take_until(const std::function<bool(const Snapshot&)>& done)
    {
        return test::wait_until(
            [&] {
                last_ = worker_->take_snapshot();
                for (auto& result : last_.method_results)
                    method_results_.push_back(std::move(result));
                return done(last_);
            },
            30s);
    }

    // Members are destroyed from the last to the first, so the temporary folder outlives the
    // service and the worker that use it.
    test::TempFolder temp_;
    std::string instance_value_;
    test::EnvironmentGuard environment_;
    std::unique_ptr<test::ServiceProcess> service_;
    std::unique_ptr<ServiceWorker> worker_;
    Snapshot last_;
    std::vector<MethodResult> method_results_;
};

TEST_F(ServiceWorkerService, AddsSwitchesAndListsProjects)
{
    auto folder = temp_.path() / "sites" / "blog";
    worker_->add_folder(folder.string());
    // An error ends the wait too, so a failed addition shows its text on the next line instead of
    // running out the time.
    ASSERT_TRUE(take_until([](const Snapshot& s) { return !s.project_to_select.empty() || !s.error.empty(); }));
    ASSERT_EQ(last_.error, "");
    EXPECT_EQ(last_.project_to_select, "blog");
    // The name to select and the project list may come in different snapshots, so the list gets a
    // wait of its own.
    ASSERT_TRUE(
        take_until([](const Snapshot& s) { return s.state == ConnectionState::connected && !s.projects.empty(); }));
    EXPECT_EQ(last_.projects[0].name, "blog");
    EXPECT_TRUE(last_.projects[0].on);
    EXPECT_EQ(last_.projects[0].path, folder.string());

    worker_->set_project_on("blog", false);
    ASSERT_TRUE(take_until([](const Snapshot& s) { return !s.projects.empty() && !s.projects[0].on; }));
    EXPECT_EQ(last_.projects[0].state, ProjectState::off);
    EXPECT_EQ(last_.projects[0].detail, folder.string());
    // The worker's snapshot already says off. This asks the service itself, to show that the
    // change was made there.
    EXPECT_EQ(call("projects.list", json::object())["projects"][0]["on"], false);
}

TEST_F(ServiceWorkerService, SideRequestsGetTheirOwnConnection)
{
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::connected; }));
    // Each slow request goes, under the id it was given, however many like it are out.
    const RequestId first = worker_->send(client::requests::folders_get());
    const RequestId second = worker_->send(client::requests::folders_get());
    EXPECT_NE(first, second);
    // Both requests are sent before either answer is awaited, so they can be out at the same time.
    ASSERT_TRUE(take_until([this](const Snapshot&) { return method_results_.size() >= 2; }));
    std::vector<RequestId> answered;
    for (const auto& result : method_results_) {
        answered.push_back(result.request);
        EXPECT_EQ(result.method, "folders.get");
        EXPECT_EQ(result.error, "");
        EXPECT_TRUE(result.result.has_value());
    }
    // The answers may come in either order. Sorted, they must equal first and then second, which
    // also requires that a later request gets a higher id.
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(answered, (std::vector<RequestId>{first, second}));
}

TEST_F(ServiceWorkerService, ALostServiceIsFoundAgainWhenItIsBack)
{
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::connected; }));
    quit_service();
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::not_running; }));
    // A service that isn't running is a plain state, with no message to go with it.
    EXPECT_EQ(last_.message, "");
    // The same worker is kept and isn't told of the restart. It has to reconnect by itself.
    start_service();
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::connected; }));
}

}  // namespace
}  // namespace zephrakon::window
