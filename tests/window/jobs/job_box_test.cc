// The job's polling thread against a stand-in service: the start, the polls until the state is no
// longer "running", one cancel, and the texts when the job can't be followed.
#include "window/jobs/job_box.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_dialog_host.h"
#include "tests/support/fake_service.h"
#include "window/jobs/backup_job_texts.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Answers backup.start with job 3 and reports it running for `polls` asks, then done.
class JobService {
public:
    explicit JobService(int polls)
        : polls_(polls)
    {
    }
    // Logs the method before choosing an answer, so refused requests are in the log too. The lock
    // covers the log and the countdown, so this and methods() can run on different threads.
    json handle(const json& request)
    {
        const std::string method = request.value("method", "");
        const std::lock_guard lock(mutex_);
        methods_.push_back(method);
        if (method == "backup.start")
            return test::result_reply_for(request, {{"job", 3}});
        if (method == "backup.get") {
            // Each ask lowers the count first: from 2 it gives 1 and 0, both running, then -1,
            // which is done. It stays negative, so later asks say done as well.
            const bool running = --polls_ >= 0;
            return test::result_reply_for(request,
                                          {{"id", 3},
                                           {"kind", "backup"},
                                           {"state", running ? "running" : "done"},
                                           {"files", 4},
                                           {"total_files", 8},
                                           {"file", "/b/shop.zip"}});
        }
        if (method == "backup.restore")
            return test::error_reply_for(request, "busy", "the project is busy");
        // Other methods, backup.cancel among them, get an empty result. A cancel doesn't touch the
        // countdown, so the job still ends as done.
        return test::result_reply_for(request, json::object());
    }
    std::vector<std::string> methods()
    {
        const std::lock_guard lock(mutex_);
        return methods_;
    }

private:
    std::mutex mutex_;
    int polls_;
    std::vector<std::string> methods_;
};

// The dialog's bar is the toolkit's progress bar: the share of the files, or moving on while a
// package command runs or the total isn't known.
TEST(JobBox, TheBarShowsTheShareOfTheFilesOrKeepsMoving)
{
    const platform::DialogTemplate dialog = job_dialog_template(false);
    const auto bar = std::find_if(dialog.items.begin(), dialog.items.end(),
                                  [](const platform::DialogItem& item) { return item.id == 120; });
    ASSERT_NE(bar, dialog.items.end());
    EXPECT_EQ(bar->kind, platform::DialogItemKind::progress);
    // The share is files / total_files, held at 1.0 for 9 of 8. A step gives no share even when 4
    // of 8 is known.
    const std::pair<json, std::optional<double>> rows[] = {
        {{{"kind", "backup"}, {"files", 4}, {"total_files", 8}}, 0.5},
        {{{"kind", "backup"}, {"files", 9}, {"total_files", 8}}, 1.0},
        {{{"kind", "restore"}, {"files", 4}, {"total_files", 8}, {"step", "$ composer install"}}, std::nullopt},
        {{{"kind", "backup"}}, std::nullopt},
    };
    for (const auto& [status, share] : rows) {
        SCOPED_TRACE(status.dump());
        test::FakeHost host;
        show_job_status(host, status, UiLanguage::english, false);
        // Checked before the lookup, because [] on a map creates a missing entry, and an empty one
        // could pass for the expected nullopt.
        ASSERT_TRUE(host.progress.count(120));
        EXPECT_EQ(host.progress[120], share);
        EXPECT_FALSE(host.texts.count(120));
    }
}

TEST(JobBox, FollowsTheJobUntilItEndsAndCancelsOnce)
{
    JobService answers(2);
    // The handler refers to the answers, so they are declared first and outlive the service.
    test::FakeService service("jobbox", [&](const json& request) { return answers.handle(request); });
    test::EnvironmentGuard environment;
    environment.set("ZEPHRAKON_INSTANCE", service.instance_value());
    JobBox box;
    // There is no job to cancel yet: the box keeps the wish until backup.start has been answered,
    // then sends it once, ahead of the first backup.get.
    box.ask_cancel();
    // Runs on the test's own thread and returns once the following has ended, so the checks below
    // need no waiting.
    box.poll(service.instance(), client::requests::backup_start(json{{"name", "shop"}, {"to", "/b/shop.zip"}}));
    EXPECT_TRUE(box.done());
    const JobResult result = box.result();
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status.value("state", ""), "done");
    // Two running answers and one done make three backup.get calls. The cancel doesn't end the
    // polling; the state the service reports does.
    EXPECT_EQ(answers.methods(),
              (std::vector<std::string>{"backup.start", "backup.cancel", "backup.get", "backup.get", "backup.get"}));
    EXPECT_EQ(
        job_outcome_text(client::BackupJobKind::backup, "shop", result.status, result.error, UiLanguage::english).file,
        "/b/shop.zip");
}

TEST(JobBox, AJobWhoseDialogCantAppearIsCancelledOrNeverStarted)
{
    // Enough running answers that a box still following the job would leave backup.get in the log.
    JobService answers(5);
    JobBox box;
    // The dialog gives up while the job is being started: the job is cancelled and not followed.
    test::FakeService service("jobbox", [&](const json& request) {
        // Stops the box while poll() is waiting for this answer, so the job exists by the time the
        // box can react and has to be cancelled.
        if (request.value("method", "") == "backup.start")
            box.stop();
        return answers.handle(request);
    });
    test::EnvironmentGuard environment;
    environment.set("ZEPHRAKON_INSTANCE", service.instance_value());
    box.poll(service.instance(), client::requests::backup_start(json{{"name", "shop"}, {"to", "/b/shop.zip"}}));
    EXPECT_EQ(answers.methods(), (std::vector<std::string>{"backup.start", "backup.cancel"}));

    JobBox early;
    early.stop();
    early.poll(service.instance(), client::requests::backup_start(json{{"name", "shop"}, {"to", "/b/shop.zip"}}));
    // Still the two calls of the first box: one stopped before poll() sends nothing, not even the
    // start.
    EXPECT_EQ(answers.methods().size(), 2u);
    EXPECT_EQ(early.result().error, "Zephrakon couldn't follow the job");
}

TEST(JobBox, SaysWhyAJobCantBeFollowed)
{
    JobService answers(0);
    test::FakeService service("jobbox", [&](const json& request) { return answers.handle(request); });
    test::EnvironmentGuard environment;
    environment.set("ZEPHRAKON_INSTANCE", service.instance_value());
    JobBox refused;
    refused.poll(service.instance(), client::requests::backup_restore("shop", "/b/shop.zip", true, false, false));
    // A refused start counts as done too, so whoever waits on done() isn't left waiting for a job
    // that never began.
    EXPECT_TRUE(refused.done());
    EXPECT_EQ(refused.result().error, "the project is busy");
    // Null, as no status was ever received; the error is all there is to explain the outcome.
    EXPECT_TRUE(refused.result().status.is_null());

    environment.set("ZEPHRAKON_INSTANCE", "nobody-here");
    JobBox absent;
    // No service runs under this name, so the error is the client side's own text and not a
    // service's reply.
    absent.poll("zephrakond-nobody-here", client::requests::backup_plan("shop"));
    EXPECT_EQ(absent.result().error, "Zephrakon isn't running");
}

}  // namespace
}  // namespace zephrakon::window
