// Ctrl+C pressed on the built zeph while it starts or follows a job: two in quick succession send
// the job's cancel before zeph ends, and one after the cancel went out never ends zeph before the
// job's own outcome.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/fake_service.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"
#include "tests/support/zeph_run.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A job service for one zeph: records the methods it is sent and answers each through `answer`,
// called with the service's lock held, which may press Ctrl+C in zeph's terminal (press).
class JobServiceForZeph {
public:
    using Answer = std::function<json(JobServiceForZeph& service, const std::string& method)>;

    JobServiceForZeph(const char* tag, Answer answer)
        : service_(tag, [this, answer = std::move(answer)](const json& request) {
            const std::string method = request["method"];
            std::lock_guard lock(mutex_);
            methods_.push_back(method);
            return test::result_reply_for(request, answer(*this, method));
        })
    {
    }

    void follow(test::RunningZeph& zeph) { zeph_ = &zeph; }
    [[nodiscard]] std::vector<std::string> methods()
    {
        std::lock_guard lock(mutex_);
        return methods_;
    }
    [[nodiscard]] std::string instance_value() const { return service_.instance_value(); }

    // Ctrl+C for zeph; returns once zeph has taken it.
    void press()
    {
        // zeph may ask before the test has noted the process it started.
        EXPECT_TRUE(test::wait_until([this] { return zeph_.load() != nullptr; }, 10s));
        if (zeph_.load() != nullptr)
            zeph_.load()->interrupt();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> methods_;
    std::atomic<test::RunningZeph*> zeph_{nullptr};
    test::FakeService service_;
};

// The request named `press_on` first makes zeph take two Ctrl+C, one after the other; the job runs
// until its cancel arrives and is cancelled from then on.
JobServiceForZeph::Answer cancelled_on_request(std::string press_on)
{
    return [press_on = std::move(press_on), pressed = false, cancelled = false](JobServiceForZeph& service,
                                                                                const std::string& method) mutable {
        if (method == "jobs.cancel" || method == "backup.cancel")
            cancelled = true;
        if (method == press_on && !pressed) {
            pressed = true;
            service.press();
            service.press();
        }
        if (method == "runtimes.install" || method == "backup.start" || method == "backup.restore")
            return json{{"job", 5}};
        if (method == "backup.inspect")
            return json{{"date", "2026-12-01"}, {"database", false}, {"made_here", true}};
        if (method == "jobs.cancel" || method == "backup.cancel")
            return json{{"cancelled", true}};
        if (method == "jobs.get")
            return cancelled ? json{{"state", "cancelled"}, {"message", "cancelled"}}
                             : json{{"state", "downloading"}, {"name", "php"}, {"version", "8.4.2"}};
        return json{{"state", cancelled ? "cancelled" : "running"}, {"kind", "restore"}};
    };
}

// A job past the point where it can stop: Ctrl+C at the first `poll`, its cancel refused, a second
// Ctrl+C at the first poll after that, and the job ends as done three polls later.
JobServiceForZeph::Answer unstoppable(std::string poll)
{
    return [poll = std::move(poll), polls = 0, cancelled = false,
            polls_after_cancel = 0](JobServiceForZeph& service, const std::string& method) mutable {
        if (method == poll && ++polls == 1)
            service.press();
        if (method == poll && cancelled && ++polls_after_cancel == 1)
            service.press();
        if (method == "jobs.cancel" || method == "backup.cancel")
            cancelled = true;
        const bool ended = polls_after_cancel >= 3;
        if (method == "runtimes.install" || method == "backup.restore")
            return json{{"job", 5}};
        if (method == "backup.inspect")
            return json{{"date", "2026-12-01"}, {"database", false}, {"made_here", true}};
        if (method == "jobs.cancel" || method == "backup.cancel")
            return json{{"cancelled", false}};
        if (method == "jobs.get")
            return ended ? json{{"state", "done"}, {"message", "PHP 8.4.2 is installed."}}
                         : json{{"state", "installing"}, {"name", "php"}, {"version", "8.4.2"}};
        return json{{"state", ended ? "done" : "running"}, {"kind", "restore"}};
    };
}

TEST(JobInterrupt, TwoQuickCtrlCSendTheCancelFirst)
{
    struct Row {
        const char* name;
        const char* arguments;
        const char* press_on;
        const char* cancel;
        const char* said;
    };
    const Row rows[] = {
        {"install, while it is started", "install php 8.4", "runtimes.install", "jobs.cancel", "Install cancelled.\n"},
        {"install, while it downloads", "install php 8.4", "jobs.get", "jobs.cancel", "Install cancelled.\n"},
        {"backup, while it is started", "backup shop", "backup.start", "backup.cancel",
         "Backup cancelled; nothing was saved.\n"},
        {"restore, while it runs", "restore shop /tmp/shop.zip --yes", "backup.get", "backup.cancel",
         "Restore cancelled; nothing was changed.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        JobServiceForZeph service("interrupt", cancelled_on_request(row.press_on));
        test::RunningZeph zeph(folder.path(), row.arguments, {{"ZEPHRAKON_INSTANCE", service.instance_value()}});
        service.follow(zeph);
        const test::ZephRun run = zeph.finish();
        EXPECT_EQ(run.code, 130u) << run.err;
        EXPECT_TRUE(run.out.ends_with(row.said)) << run.out;
        const std::vector<std::string> methods = service.methods();
        EXPECT_EQ(std::count(methods.begin(), methods.end(), row.cancel), 1) << testing::PrintToString(methods);
    }
}

TEST(JobInterrupt, ACtrlCAfterTheCancelSaysTheJobGoesOnAndItsOutcomeIsPrinted)
{
    struct Row {
        const char* name;
        const char* arguments;
        const char* poll;
        const char* cancel;
        const char* said;
    };
    const Row rows[] = {
        {"install", "install php 8.4", "jobs.get", "jobs.cancel", "PHP 8.4.2 is installed.\n"},
        {"restore", "restore shop /tmp/shop.zip --yes", "backup.get", "backup.cancel",
         "shop is restored from the backup.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        JobServiceForZeph service("unstoppable", unstoppable(row.poll));
        test::RunningZeph zeph(folder.path(), row.arguments, {{"ZEPHRAKON_INSTANCE", service.instance_value()}});
        service.follow(zeph);
        const test::ZephRun run = zeph.finish();
        EXPECT_EQ(run.code, 0u) << run.out << run.err;
        EXPECT_TRUE(run.out.ends_with(row.said)) << run.out;
        EXPECT_NE(run.out.find("Asked to stop already: the job goes on in Zephrakon's service until it ends; "
                               "waiting for it.\n"),
                  std::string::npos)
            << run.out;
        const std::vector<std::string> methods = service.methods();
        EXPECT_EQ(std::count(methods.begin(), methods.end(), row.cancel), 1) << testing::PrintToString(methods);
    }
}

}  // namespace
}  // namespace zephrakon::cli
