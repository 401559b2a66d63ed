// Ctrl+C pressed twice in quick succession on the built zeph while it starts or follows a job: the
// job's cancel is always sent before zeph ends.
#include <algorithm>
#include <atomic>
#include <chrono>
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

// A job service for one zeph: the request named `press_on` first makes zeph take two Ctrl+C, one
// after the other; the job runs until its cancel arrives and is cancelled from then on.
class InterruptingService {
public:
    explicit InterruptingService(std::string press_on)
        : service_("interrupt", [this, press_on = std::move(press_on)](const json& request) {
            const std::string method = request["method"];
            record(method);
            if (method == press_on && !pressed_.exchange(true))
                press_twice();
            return test::result_reply_for(request, answer(method));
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

private:
    void record(const std::string& method)
    {
        std::lock_guard lock(mutex_);
        methods_.push_back(method);
        if (method == "jobs.cancel" || method == "backup.cancel")
            cancelled_ = true;
    }

    void press_twice()
    {
        // zeph may ask before the test has noted the process it started.
        EXPECT_TRUE(test::wait_until([this] { return zeph_.load() != nullptr; }, 10s));
        if (zeph_.load() == nullptr)
            return;
        zeph_.load()->interrupt();
        zeph_.load()->interrupt();
    }

    json answer(const std::string& method)
    {
        std::lock_guard lock(mutex_);
        if (method == "runtimes.install" || method == "backup.start" || method == "backup.restore")
            return {{"job", 5}};
        if (method == "backup.inspect")
            return {{"date", "2026-12-01"}, {"database", false}, {"made_here", true}};
        if (method == "jobs.cancel" || method == "backup.cancel")
            return {{"cancelled", true}};
        if (method == "jobs.get")
            return cancelled_ ? json{{"state", "cancelled"}, {"message", "cancelled"}}
                              : json{{"state", "downloading"}, {"name", "php"}, {"version", "8.4.2"}};
        return {{"state", cancelled_ ? "cancelled" : "running"}, {"kind", "restore"}};
    }

    std::mutex mutex_;
    std::vector<std::string> methods_;
    bool cancelled_ = false;
    std::atomic<bool> pressed_{false};
    std::atomic<test::RunningZeph*> zeph_{nullptr};
    test::FakeService service_;
};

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
        InterruptingService service(row.press_on);
        test::RunningZeph zeph(folder.path(), row.arguments, {{"ZEPHRAKON_INSTANCE", service.instance_value()}});
        service.follow(zeph);
        const test::ZephRun run = zeph.finish();
        EXPECT_EQ(run.code, 130u) << run.err;
        EXPECT_TRUE(run.out.ends_with(row.said)) << run.out;
        const std::vector<std::string> methods = service.methods();
        EXPECT_EQ(std::count(methods.begin(), methods.end(), row.cancel), 1) << testing::PrintToString(methods);
    }
}

}  // namespace
}  // namespace zephrakon::cli
