// The worker against a stand-in service on a private instance: the order of commands, where their
// outcomes land, the connection states and the side requests.
#include "window/worker/service_worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Runs a ServiceWorker against a fake service whose replies sit in a locked table, and checks what
// the worker hands back to a window. A test fills the table, starts the worker and queues
// commands; the worker's passes send requests, and the test polls take_snapshot() until a copy
// meets its condition. Outcomes such as errors and finished ids are handed over once, so the
// fixture gathers the ids from each copy it takes. The test thread and the service's handler share
// the table under one mutex. The last test has no service at all and checks how starting fails.
constexpr std::uint32_t WorkerMessage = 0x8002;

// A stand-in that answers the refresh chain and whatever the test puts in its table, and notes
// every request it got.
class FakeServiceState {
public:
    // Takes effect from the next look-up of that method, so a test can change a reply while the
    // worker is running. A null reply stands for no answer at all; otherwise wrap the value with
    // ok() or refused(), because handle() looks for their "result" and "error" keys.
    void answer(const std::string& method, json reply)
    {
        std::lock_guard lock(mutex_);
        answers_[method] = std::move(reply);
    }
    // Gives the params in the order of arrival, as copies made under the lock, so that a test can
    // compare them while the worker goes on sending.
    std::vector<json> requests(const std::string& method)
    {
        std::lock_guard lock(mutex_);
        std::vector<json> found;
        for (const auto& request : requests_) {
            if (request["method"] == method)
                found.push_back(request["params"]);
        }
        return found;
    }
    // Notes the request before anything else, so a request that is being stalled already counts in
    // requests(). The reply is looked up after the stall, so one set in the meantime is the one
    // sent.
    json handle(const json& request)
    {
        std::unique_lock lock(mutex_);
        requests_.push_back(request);
        auto method = request.value("method", "");
        if (method == stall_method_) {
            stalled_ = true;
            changed_.notify_all();
            // Waiting lets go of mutex_, which leaves answer(), requests() and release() usable
            // while the request hangs. The condition is checked again at each wake-up because
            // changed_ also serves wait_stalled().
            changed_.wait(lock, [this] { return !stall_method_.size(); });
        }
        auto found = answers_.find(method);
        // A method missing from the table gets an empty result instead of an error. That lets a
        // test set just the replies it cares about while the rest of the refresh chain still goes
        // through.
        if (found == answers_.end())
            return test::result_reply_for(request, json::object());
        if (found->second.is_null())
            return nullptr;
        if (found->second.contains("error"))
            return test::error_reply_for(request, "refused", found->second["error"]);
        return test::result_reply_for(request, found->second["result"]);
    }
    void stall(const std::string& method)
    {
        std::lock_guard lock(mutex_);
        stall_method_ = method;
        // Cleared so that wait_stalled() can't be satisfied by an earlier stall.
        stalled_ = false;
    }
    bool wait_stalled()
    {
        std::unique_lock lock(mutex_);
        // The limit turns a request that never comes into a false return, which the test can
        // assert on, instead of a hang.
        return changed_.wait_for(lock, 10s, [this] { return stalled_; });
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        // The empty name is what the waiting handler checks for, so it has to be cleared before
        // the wake-up, under the same lock.
        stall_method_.clear();
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, json> answers_;
    std::vector<json> requests_;
    std::string stall_method_;
    bool stalled_ = false;
};

// The double braces make an object with one member: ok({{"job", 7}}) is {"result": {"job": 7}},
// and handle() sends the inner part.
json ok(json result)
{
    return {{"result", std::move(result)}};
}
json refused(const std::string& message)
{
    return {{"error", message}};
}

class ServiceWorkerTest : public ::testing::Test {
protected:
    ServiceWorkerTest()
        : service_("worker", [this](const json& request) { return state_.handle(request); })
    {
        // Set before start() makes the worker, so that the worker finds this fake and not a
        // service running on the machine.
        environment_.set("ZEPHRAKON_INSTANCE", service_.instance_value());
        // The list a test gets unless it sets its own: one project, switched off. Later answer()
        // calls for the same method replace it whole.
        state_.answer(
            "projects.list",
            ok({{"projects", {{{"name", "shop"}, {"state", "off"}, {"path", "/w/shop"}}}}, {"projects_dir", "/w"}}));
    }
    // The worker has to go first. Its callback uses posts_, which is declared after worker_ and
    // would otherwise be destroyed before it.
    ~ServiceWorkerTest() override { worker_.reset(); }

    // Separate from the constructor so that a test can put its replies in the table before the
    // first request goes out.
    void start()
    {
        worker_ = std::make_unique<ServiceWorker>(
            [this](std::uint32_t message) {
                EXPECT_EQ(message, WorkerMessage);
                ++posts_;
                return true;
            },
            WorkerMessage, UiLanguage::english);
    }

    // Takes copies until one satisfies `done`; every request seen done on the way is kept.
    bool take_until(const std::function<bool(const Snapshot&)>& done)
    {
        return test::wait_until(
            [&] {
                // Taking a copy uses up its one-time parts, so what an unsatisfying copy held is
                // lost when last_ is overwritten. The finished ids are saved before `done` is
                // asked, so a condition may count done_ itself.
                last_ = worker_->take_snapshot();
                done_.insert(done_.end(), last_.done_requests.begin(), last_.done_requests.end());
                return done(last_);
            },
            20s);
    }

    test::EnvironmentGuard environment_;
    // Declared before service_, whose handler reads it: the table exists before the first request
    // and outlives the service.
    FakeServiceState state_;
    test::FakeService service_;
    std::unique_ptr<ServiceWorker> worker_;
    // Atomic because the worker's callback raises it while the test thread reads it.
    std::atomic<int> posts_{0};
    // The copy that met the last condition, or the latest one taken if the wait ran out.
    Snapshot last_;
    // Grows over all take_until() calls of a test until the test clears it.
    std::vector<RequestId> done_;
};

// These are the values a window has to draw from before any worker has given it a copy. Updates
// count as available until a reply says otherwise.
TEST_F(ServiceWorkerTest, FreshSnapshotDefaults)
{
    Snapshot snapshot;
    EXPECT_EQ(snapshot.state, ConnectionState::connecting);
    EXPECT_EQ(snapshot.update.state, client::UpdateState::none);
    EXPECT_TRUE(snapshot.update.available);
    EXPECT_EQ(snapshot.shared.web, "apache");
}

// Nothing but web.status and the project list has a reply of its own here. The runtimes and the
// shared sites still count as loaded, since an empty result is an answer too.
TEST_F(ServiceWorkerTest, ConnectsAndReadsTheProjectList)
{
    state_.answer("web.status",
                  ok({{"nginx", {{"running", true}, {"http_port", 8080}, {"https_port", 8443}, {"tls", true}}}}));
    start();
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::connected; }));
    EXPECT_TRUE(last_.projects_ok);
    ASSERT_EQ(last_.projects.size(), 1u);
    EXPECT_EQ(last_.projects[0].detail, "/w/shop");
    EXPECT_EQ(last_.projects_dir, "/w");
    EXPECT_EQ(last_.servers.nginx_line, "nginx on ports 8080 and 8443");
    EXPECT_TRUE(last_.installed_runtimes_loaded);
    EXPECT_TRUE(last_.shared.loaded);
    // Only a lower limit, because the number of passes and posts up to this point depends on
    // timing.
    EXPECT_GE(posts_.load(), 1);
}

// An idle window costs nothing per pass: a pass whose replies are those the window was told is
// neither decoded nor posted, and the first reply that differs is posted as before.
TEST_F(ServiceWorkerTest, PassesThatHearNothingNewPostNothing)
{
    state_.answer("status", ok({{"uptime_s", 1}, {"memory_bytes", 17 << 20}}));
    start();
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::connected; }));
    // Taking the snapshot as a window does, so that each post the worker makes is counted.
    const auto passes_started_after = [&](std::size_t passes) {
        // Counts passes by their projects.list requests. It leaves last_ and done_ alone and
        // throws the copy away, since only the act of taking it matters here.
        return test::wait_until(
            [&] {
                (void)worker_->take_snapshot();
                return state_.requests("projects.list").size() >= passes;
            },
            20s);
    };
    const std::size_t connected_at = state_.requests("projects.list").size();
    // Two more and not one: the pass under way may still post, and the start of the second pass
    // shows that the one before it has ended. From there the post count should stand still.
    ASSERT_TRUE(passes_started_after(connected_at + 2));
    const int posts_before = posts_.load();
    // The uptime and a few bytes more change nothing the window shows.
    state_.answer("status", ok({{"uptime_s", 9}, {"memory_bytes", (17 << 20) + 3}}));
    // The new reply may arrive in the middle of a pass. After two more starts, at least one whole
    // pass has read it. 17 MB plus 3 bytes still reads as 17.0 MB.
    ASSERT_TRUE(passes_started_after(connected_at + 4));
    EXPECT_EQ(posts_.load(), posts_before);

    state_.answer("projects.list",
                  ok({{"projects",
                       {{{"name", "shop"}, {"state", "off"}, {"path", "/w/shop"}},
                        {{"name", "blog"}, {"state", "off"}, {"path", "/w/blog"}}}},
                      {"projects_dir", "/w"}}));
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.projects.size() == 2; }));
    EXPECT_GT(posts_.load(), posts_before);
}

// A pass whose only news is the memory figure tells the window that line alone, so that it paints
// the status strip again and nothing else; any other news comes as a whole snapshot.
TEST_F(ServiceWorkerTest, AMemoryFigureAloneIsToldAsItsLine)
{
    state_.answer("status", ok({{"uptime_s", 1}, {"memory_bytes", 17 << 20}}));
    start();
    // Waits for the 17.0 MB line as well as the connection, so that the next figure is a change
    // from a known one. 17 << 20 bytes is exactly 17 MB.
    ASSERT_TRUE(take_until([](const Snapshot& s) {
        return s.state == ConnectionState::connected && s.servers.memory_line == "Service memory: 17.0 MB";
    }));
    state_.answer("status", ok({{"uptime_s", 2}, {"memory_bytes", 18 << 20}}));
    std::optional<std::string> line;
    ASSERT_TRUE(test::wait_until(
        [&] {
            // Asks for the line alone. Taking a snapshot here would fetch the same news as a whole
            // copy and leave nothing to show that it came by itself.
            line = worker_->take_memory_line();
            return line.has_value();
        },
        20s));
    EXPECT_EQ(*line, "Service memory: 18.0 MB");
    EXPECT_FALSE(worker_->take_memory_line());  // taken

    const int posts_before = posts_.load();
    state_.answer("projects.list",
                  ok({{"projects",
                       {{{"name", "shop"}, {"state", "off"}, {"path", "/w/shop"}},
                        {{"name", "blog"}, {"state", "off"}, {"path", "/w/blog"}}}},
                      {"projects_dir", "/w"}}));
    // Waits on the post count instead of take_until(), which would take the snapshot before the
    // next check can show that no separate line came with it.
    ASSERT_TRUE(test::wait_until([&] { return posts_.load() > posts_before; }, 20s));
    EXPECT_FALSE(worker_->take_memory_line());
    const Snapshot snapshot = worker_->take_snapshot();
    EXPECT_EQ(snapshot.projects.size(), 2U);
    // The figure that was told alone earlier is part of the next whole snapshot too, so a window
    // that replaces its copy doesn't fall back to 17.0 MB.
    EXPECT_EQ(snapshot.servers.memory_line, "Service memory: 18.0 MB");
}

TEST_F(ServiceWorkerTest, CommandsRunInQueuedOrderAndTheirIdsComeBackOnce)
{
    start();
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::connected; }));
    // Starts from an empty list so that the comparison below holds nothing but the three commands
    // queued next.
    done_.clear();
    const RequestId on = worker_->set_project_on("shop", true);
    const RequestId keep = worker_->set_keep_running("shop", true);
    const RequestId off = worker_->set_project_on("shop", false);
    // The three may run in one pass or be spread over several, so ids are gathered until all have
    // come back.
    ASSERT_TRUE(take_until([this](const Snapshot&) { return done_.size() >= 3; }));
    EXPECT_EQ(done_, (std::vector<RequestId>{on, keep, off}));
    // Both kinds of change use projects.set and differ by the key they send. The later "off"
    // neither replaces nor overtakes the earlier "on": all three requests reach the service.
    EXPECT_EQ(state_.requests("projects.set"),
              (std::vector<json>{{{"name", "shop"}, {"on", true}},
                                 {{"name", "shop"}, {"keep_running", true}},
                                 {{"name", "shop"}, {"on", false}}}));
    // The ids were handed over with the copies taken above, so a further copy has none left.
    EXPECT_TRUE(worker_->take_snapshot().done_requests.empty());
}

// The command is queued without waiting for the connection. The text joins the project's name from
// the command with the service's own reason.
TEST_F(ServiceWorkerTest, FailedChangesNameTheProjectAndTheReason)
{
    state_.answer("projects.set", refused("no project is named \"shop\""));
    start();
    worker_->set_project_on("shop", true);
    ASSERT_TRUE(take_until([](const Snapshot& s) { return !s.error.empty(); }));
    EXPECT_EQ(last_.error, "Couldn't change shop: no project is named \"shop\"");
}

// A refusal is still an answer, so the connection counts as made. The reason goes to the message,
// the list stays empty and the summary counts zero projects.
TEST_F(ServiceWorkerTest, AProjectListErrorStillReachesConnected)
{
    state_.answer("projects.list", refused("the registry can't be read"));
    start();
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::connected; }));
    EXPECT_EQ(last_.message, "the registry can't be read");
    EXPECT_FALSE(last_.projects_ok);
    EXPECT_TRUE(last_.projects.empty());
    EXPECT_EQ(last_.servers.summary, "0 running · 0 sleeping");
}

// The null entry makes the fake give no reply to updates.status. A second request for it shows
// that the chain was run again, and the state in that same copy must still be connected.
TEST_F(ServiceWorkerTest, NoReplyToTheLastStepKeepsConnectedAndReconnects)
{
    state_.answer("updates.status", nullptr);
    start();
    ASSERT_TRUE(take_until([this](const Snapshot& s) {
        return s.state == ConnectionState::connected && state_.requests("updates.status").size() >= 2;
    }));
    EXPECT_EQ(last_.update.state, client::UpdateState::none);
}

// The test queues one command, yet two requests go out: the worker follows projects.add with
// projects.set, for the project named in the reply.
TEST_F(ServiceWorkerTest, AddingAFolderSwitchesTheNewProjectOnAndSelectsIt)
{
    state_.answer("projects.add", ok({{"name", "blog"}}));
    start();
    worker_->add_folder("/home/u/blog");
    ASSERT_TRUE(take_until([](const Snapshot& s) { return !s.project_to_select.empty(); }));
    EXPECT_EQ(last_.project_to_select, "blog");
    EXPECT_EQ(state_.requests("projects.add"), (std::vector<json>{{{"path", "/home/u/blog"}}}));
    EXPECT_EQ(state_.requests("projects.set"), (std::vector<json>{{{"name", "blog"}, {"on", true}}}));
}

TEST_F(ServiceWorkerTest, AddingAFolderFailures)
{
    // A folder ending in a slash has no last part to serve as a name, so its error shows the path
    // as given, while /home/u/site is shown as "site". A reply without a project name counts as a
    // failure even though the service accepted the request.
    const struct {
        const char* name;
        json reply;
        const char* folder;
        const char* error;
    } rows[] = {
        {"refused", refused("it is a project already"), "/home/u/site/",
         "Couldn't add /home/u/site/: it is a project already"},
        {"no name", ok(json::object()), "/home/u/site", "Couldn't add site: the service's reply had no project name"},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the command is queued, so the command can't meet the previous row's reply.
        state_.answer("projects.add", row.reply);
        worker_->add_folder(row.folder);
        // One worker serves both rows, so this relies on an error being told once. If the first
        // row's text came again, the second row would stop on it.
        ASSERT_TRUE(take_until([](const Snapshot& s) { return !s.error.empty(); }));
        EXPECT_EQ(last_.error, row.error);
    }
}

// The label "shop" given with the request is the key of the progress text, and 50 of 200 bytes
// gives the 25%.
TEST_F(ServiceWorkerTest, InstallFollowsTheDownloadUntilItIsDone)
{
    state_.answer("runtimes.install", ok({{"job", 7}}));
    state_.answer("jobs.get",
                  ok({{"id", 7},
                      {"name", "php"},
                      {"version", "8.2"},
                      {"state", "downloading"},
                      {"received", 50},
                      {"total", 200}}));
    start();
    const RequestId install = worker_->install_runtimes(DownloadAsker::main_window, "shop", {{"php", "8.2"}});
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.download_texts.count("shop") != 0; }));
    EXPECT_EQ(last_.download_texts.at("shop"), "Downloading PHP 8.2… 25%");
    ASSERT_EQ(last_.downloads.size(), 1u);
    EXPECT_EQ(last_.downloads[0].id, 7);
    // The id comes back while the download is still at 25%: the command is finished once the job
    // has been started, not when the download ends.
    EXPECT_EQ(done_, (std::vector<RequestId>{install}));
    EXPECT_EQ(state_.requests("runtimes.install"), (std::vector<json>{{{"name", "php"}, {"version", "8.2"}}}));

    // Counted before the job turns to done, so that the reload which follows the installation
    // can't slip in unseen.
    auto reloads = state_.requests("web.reload").size();
    state_.answer("jobs.get", ok({{"id", 7}, {"name", "php"}, {"state", "done"}}));
    // A finished job leaves the list of downloads and takes its progress text with it. The check
    // on web.reload then allows exactly one reload for it.
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.downloads.empty(); }));
    EXPECT_TRUE(last_.download_texts.empty());
    EXPECT_EQ(state_.requests("web.reload").size(), reloads + 1);
}

// The reply has an id and a step but no state. The worker treats that as the end of the job, keeps
// the step and leaves the state empty, instead of asking for ever.
TEST_F(ServiceWorkerTest, ACreationStatusWithoutAStateEndsThePolling)
{
    state_.answer("projects.create", ok({{"job", 5}}));
    state_.answer("create.get", ok({{"id", 5}, {"step", "copying"}}));
    start();
    worker_->create_project("plain", "blog", "/w", {});
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.create_job.ended; }));
    EXPECT_EQ(last_.create_job.id, 5);
    EXPECT_EQ(last_.create_job.state, "");
    EXPECT_EQ(last_.create_job.step, "copying");
    const auto polls = state_.requests("create.get").size();
    worker_->refresh();
    ASSERT_TRUE(take_until([&](const Snapshot&) { return state_.requests("projects.list").size() > 2; }));
    // The same count as before the refresh means that the ended job wasn't asked about again.
    EXPECT_EQ(state_.requests("create.get").size(), polls);
}

// A failed download is told where its asker shows it, whatever its progress label says.
TEST_F(ServiceWorkerTest, FailedDownloadsAreToldToWhoAskedForThem)
{
    // The place where a row expects the failure to appear; the other two places must stay empty.
    enum class Told : std::uint8_t { window, settings, first_run };
    // Two rows pair an asker with a label of the kind another asker uses. They would fail if the
    // worker chose the place by the label.
    const struct {
        const char* name;
        DownloadAsker asker;
        const char* label;
        Told told;
    } rows[] = {
        {"the main window's", DownloadAsker::main_window, "shop", Told::window},
        {"the settings window's", DownloadAsker::settings, "_settings/php/8.3", Told::settings},
        {"the main window's under a settings-like label", DownloadAsker::main_window, "_settings/php/8.3",
         Told::window},
        {"the first-run page's", DownloadAsker::first_run, "_firstrun", Told::first_run},
        {"the first-run page's under another label", DownloadAsker::first_run, "shop", Told::first_run},
    };
    state_.answer("runtimes.install", ok({{"job", 9}}));
    state_.answer("jobs.get",
                  ok({{"id", 9}, {"name", "php"}, {"state", "failed"}, {"message", "the archive is damaged"}}));
    start();
    // The job's reply has no version, so the 8.3 in this text has to come from the request that
    // started the download.
    const std::string text = "Couldn't download PHP 8.3: the archive is damaged";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        worker_->install_runtimes(row.asker, row.label, {{"php", "8.3"}});
        // Stops at whichever place is filled first, so that a failure told in the wrong place
        // shows up in the checks below and not as a time-out.
        ASSERT_TRUE(take_until([](const Snapshot& s) {
            return !s.error.empty() || !s.settings_error.empty() || !s.download_results.empty();
        }));
        EXPECT_EQ(last_.error, row.told == Told::window ? text : "");
        EXPECT_EQ(last_.settings_error, row.told == Told::settings ? text : "");
        std::vector<DownloadOutcome> outcomes;
        // The first-run page gets the parts of the outcome, name, state and message, where the two
        // windows get a finished sentence.
        if (row.told == Told::first_run)
            outcomes.push_back({"php", "failed", "the archive is damaged"});
        EXPECT_EQ(last_.download_results, outcomes);
    }
}

// A click's outcome is found by the id its builder returned: each command a pass runs comes back
// once, in the queue's order; a command read before the pass (a bare refresh) never does.
TEST_F(ServiceWorkerTest, EachCommandAPassRunsComesBackOnceUnderItsId)
{
    start();
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::connected; }));
    const RequestId on = worker_->set_project_on("shop", true);
    const RequestId keep = worker_->set_keep_running("shop", false);
    // An empty command takes its id from the same rising sequence as the others, but that id must
    // not turn up in done_.
    const RequestId refresh = worker_->push_command(Command{});
    const RequestId use = worker_->use_version("shop", "php", std::string("8.3"));
    EXPECT_LT(on, keep);
    EXPECT_LT(keep, refresh);
    EXPECT_LT(refresh, use);
    // Waits for the last command queued. By then the refresh, queued before it, would have come
    // back if it ever did.
    ASSERT_TRUE(take_until([&](const Snapshot&) { return std::find(done_.begin(), done_.end(), use) != done_.end(); }));
    EXPECT_EQ(done_, (std::vector<RequestId>{on, keep, use}));
}

TEST_F(ServiceWorkerTest, AStalledServiceLeavesTheUiThreadFree)
{
    start();
    ASSERT_TRUE(take_until([](const Snapshot& s) { return s.state == ConnectionState::connected; }));
    // A request that each pass makes, so the worker is sure to run into the stall without being
    // given a command.
    state_.stall("projects.list");
    ASSERT_TRUE(state_.wait_stalled());
    // The worker is inside a request now: copies and builders still return at once.
    auto copy = worker_->take_snapshot();
    EXPECT_EQ(copy.state, ConnectionState::connected);
    const RequestId on = worker_->set_project_on("shop", true);
    // A command built outside the worker goes through send() into the same queue, so its id
    // follows that of the project change.
    const RequestId folders = worker_->send(client::requests::folders_set(std::nullopt));
    // Needed before the wait: the worker can't get to the queued commands while its request is
    // held.
    state_.release();
    ASSERT_TRUE(take_until([this](const Snapshot&) { return done_.size() >= 2; }));
    EXPECT_EQ(done_, (std::vector<RequestId>{on, folders}));
}

TEST_F(ServiceWorkerTest, TheSharedSitesLoginBecomesEnvLines)
{
    const struct {
        const char* name;
        json result;
        const char* lines;
    } rows[] = {
        {"a whole login",
         {{"host", "127.0.0.1"}, {"port", 3307}, {"database", "www"}, {"user", "shared"}, {"password", "s3cret"}},
         "DB_TYPE=mysql\r\nDB_HOST=127.0.0.1\r\nDB_PORT=3307\r\nDB_NAME=www\r\nDB_USERNAME=shared\r\n"
         "DB_PASSWORD=s3cret\r\n"},
        {"a port past 65535 and texts missing",
         {{"port", 70000}, {"user", 7}},
         "DB_TYPE=mysql\r\nDB_HOST=127.0.0.1\r\nDB_PORT=0\r\nDB_NAME=\r\nDB_USERNAME=\r\nDB_PASSWORD=\r\n"},
        {"a negative port",
         {{"port", -1}, {"database", "www"}},
         "DB_TYPE=mysql\r\nDB_HOST=127.0.0.1\r\nDB_PORT=0\r\nDB_NAME=www\r\nDB_USERNAME=\r\nDB_PASSWORD=\r\n"},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        state_.answer("shared.login", ok(row.result));
        worker_->shared_login();
        // The lines are handed over once, so each row waits for its own text and not for what the
        // row before it left.
        ASSERT_TRUE(take_until([](const Snapshot& s) { return !s.env_lines.empty(); }));
        EXPECT_EQ(last_.env_lines, row.lines);
        EXPECT_EQ(last_.error, "");
    }
    // One request for each call: the login is asked for on demand and isn't part of the refresh
    // passes.
    EXPECT_EQ(state_.requests("shared.login").size(), 3u);

    state_.answer("shared.login", refused("MariaDB isn't installed"));
    worker_->shared_login();
    ASSERT_TRUE(take_until([](const Snapshot& s) { return !s.error.empty(); }));
    EXPECT_EQ(last_.error, "Couldn't change Shared sites: MariaDB isn't installed");
    // A refusal leaves no lines, so the earlier login isn't offered again together with the error.
    EXPECT_EQ(last_.env_lines, "");
}

TEST_F(ServiceWorkerTest, TheSelectedProjectIsLookedUpAsAZephCmsProjectOnce)
{
    test::TempFolder temp;
    temp.write("cms/composer.json", R"({"name": "tollvane/zephcms"})");
    temp.write("plain/composer.json", R"({"name": "me/site"})");
    auto studio = temp.write("bin/zephcms-studio", "#!/bin/sh\n");
    // The editor has to be executable to count as a program on the PATH.
    std::filesystem::permissions(studio, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(temp / "share");
    // PATH and the XDG data folders point into the temporary folder, so an editor installed on the
    // machine can't change the results.
    environment_.set("PATH", (temp / "bin").string());
    environment_.set("XDG_DATA_HOME", (temp / "share").string());
    environment_.set("XDG_DATA_DIRS", (temp / "share").string());
    state_.answer("projects.list",
                  ok({{"projects",
                       {{{"name", "cms"}, {"state", "off"}, {"path", (temp / "cms").string()}},
                        {{"name", "plain"}, {"state", "off"}, {"path", (temp / "plain").string()}}}}}));
    // The order of the rows matters: the third one removes the editor for good. The second row has
    // it installed, yet expects it not to be reported, because the selected project isn't a
    // ZephCMS one.
    const struct {
        const char* name;
        const char* project;
        bool studio_installed;
        bool is_cms;
        bool studio_found;
    } rows[] = {
        {"a ZephCMS project with the editor there", "cms", true, true, true},
        {"another project", "plain", true, false, false},
        {"a ZephCMS project without the editor", "cms", false, true, false},
        {"no project selected", "", false, false, false},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.studio_installed)
            std::filesystem::remove(studio);
        // Counted before the selection, so that the passes awaited below are ones that start after
        // this point.
        auto lists = state_.requests("projects.list").size();
        worker_->select_project(row.project);
        // Two passes after the selection: its look-up has run by then.
        ASSERT_TRUE(take_until([&](const Snapshot& s) {
            return s.log.project == row.project && state_.requests("projects.list").size() >= lists + 2;
        }));
        EXPECT_EQ(last_.project_is_cms, row.is_cms);
        EXPECT_EQ(last_.cms_studio_found, row.studio_found);
    }
}

TEST(ServiceWorkerAlone, WithoutAServiceStartingFailsWithTheReason)
{
    test::EnvironmentGuard environment;
    // The process id makes the name unlikely to match the instance of any other run. The guard is
    // declared before the worker and so puts the variable back after the worker has ended.
    environment.set("ZEPHRAKON_INSTANCE", "winmain-none-" + std::to_string(::getpid()));
    ServiceWorker worker([](std::uint32_t) { return true; }, WorkerMessage, UiLanguage::english);
    Snapshot last;
    ASSERT_TRUE(test::wait_until(
        [&] {
            last = worker.take_snapshot();
            return last.state == ConnectionState::start_failed;
        },
        20s));
    EXPECT_EQ(last.message, "zephrakond wasn't found next to this program");
    // Queued with no service to run it. The command must still end with an error and its id, or a
    // window waiting for the outcome would wait for ever.
    const RequestId on = worker.set_project_on("shop", true);
    ASSERT_TRUE(test::wait_until(
        [&] {
            last = worker.take_snapshot();
            return !last.error.empty();
        },
        20s));
    EXPECT_EQ(last.error, "Couldn't change shop: Zephrakon stopped answering. Trying again…");
    // The id arrives in the same copy as its error, so a window can match the two.
    EXPECT_EQ(last.done_requests, (std::vector<RequestId>{on}));
    // The state has moved on from start_failed: after the failed command the worker reports that
    // nothing is running.
    EXPECT_EQ(last.state, ConnectionState::not_running);
}

}  // namespace
}  // namespace zephrakon::window
