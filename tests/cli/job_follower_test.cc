#include "cli/job_follower.h"

#include <atomic>
#include <set>
#include <signal.h>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/refusal_kept.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

// A job service that answers backup.get with the next of `states` (the last one again once they
// are used up) and records what it was sent.
class JobService {
public:
    // Ctrl+C is pressed during each poll whose number (from 0) is in `interrupted_polls`.
    explicit JobService(std::vector<json> states, json cancel_result = json{{"cancelled", true}},
                        std::set<std::size_t> interrupted_polls = {})
        : service_("job", [this, states = std::move(states), cancel_result, interrupted_polls](const json& request) {
            methods_.push_back(request["method"].get<std::string>() + " " + request["params"].dump());
            if (request["method"] == "backup.cancel")
                return test::result_reply_for(request, cancel_result);
            if (interrupted_polls.contains(polls_))
                ::kill(::getpid(), SIGINT);
            std::size_t at = std::min(polls_++, states.size() - 1);
            if (states[at].is_string())
                return test::error_reply_for(request, "unknown_job", states[at].get<std::string>());
            return test::result_reply_for(request, states[at]);
        })
    {
    }
    [[nodiscard]] client::ServiceClient connect()
    {
        std::string error;
        auto client = test::kept(client::connect_service(service_.instance(), 10000), error);
        if (!client)
            throw std::runtime_error(error);
        return std::move(*client);
    }
    [[nodiscard]] const std::vector<std::string>& methods() const { return methods_; }

private:
    std::size_t polls_ = 0;
    std::vector<std::string> methods_;
    test::FakeService service_;
};

TEST(WaitForJob, LogAndProgressLines)
{
    JobService service({
        {{"state", "running"},
         {"kind", "restore"},
         {"step", "Copying"},
         {"files", 1},
         {"total_files", 10},
         {"log", {"first"}}},
        {{"state", "running"},
         {"kind", "restore"},
         {"step", "Copy"},
         {"files", 2},
         {"total_files", 10},
         {"log", {"first"}}},
        {{"state", "running"},
         {"kind", "restore"},
         {"step", "$ composer install"},
         {"files", 2},
         {"total_files", 10},
         {"log", {"first", 7, "third"}}},
        {{"state", "done"}, {"kind", "restore"}, {"log", {"first", 7, "third", "last"}}},
    });
    auto client = service.connect();
    std::ostringstream out;
    std::ostringstream err;
    auto job = wait_for_job(client, 4, out, err);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ((*job)["state"], "done");
    // A restore shows every log line (a non-text one as an empty line); a shorter progress line
    // blanks out the longer one's tail, and a log line first wipes the progress line away.
    EXPECT_EQ(out.str(),
              "first\n"
              "\rCopying 1 of 10 files"
              "\rCopy 2 of 10 files   "
              "\r                  \r\n"
              "third\n"
              "last\n");
    EXPECT_EQ(err.str(), "");
    // Each poll lets the service wait up to 250 ms for the job's end.
    EXPECT_EQ(service.methods().front(), R"(backup.get {"id":4,"wait_ms":250})");
}

TEST(WaitForJob, BackupShowsOnlyCommandsAndOtherStatesEndAtOnce)
{
    json queued = {{"state", "queued"}, {"kind", "backup"}, {"log", {"Zipping", "$ mariadb-dump", "done"}}};
    JobService service(std::vector<json>{queued});
    auto client = service.connect();
    std::ostringstream out;
    std::ostringstream err;
    auto job = wait_for_job(client, 1, out, err);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ((*job)["state"], "queued");
    EXPECT_EQ(out.str(), "$ mariadb-dump\n");
    EXPECT_EQ(service.methods().size(), 1u);
}

TEST(WaitForJob, RefusalEndsTheWait)
{
    JobService service(std::vector<json>{"there's no job 9"});
    auto client = service.connect();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_FALSE(wait_for_job(client, 9, out, err).has_value());
    EXPECT_EQ(out.str(), "\n");
    EXPECT_EQ(err.str(), "there's no job 9\n");
}

TEST(WaitForJob, InterruptSendsOneCancelAndALaterOneSaysTheJobGoesOn)
{
    json running = {{"state", "running"}, {"kind", "restore"}};
    JobService service(std::vector<json>{running, running, running, running, {{"state", "done"}}},
                       json{{"cancelled", false}}, {0, 2});
    auto client = service.connect();
    std::ostringstream out;
    std::ostringstream err;
    auto job = wait_for_job(client, 2, out, err);
    ASSERT_TRUE(job.has_value());
    EXPECT_TRUE(cancel_requested());
    // The job's own end is what the command reports, however often Ctrl+C was pressed.
    EXPECT_EQ((*job)["state"], "done");
    EXPECT_EQ(out.str(),
              "\rIt's replacing things now, so it can't be stopped; wait for it to finish.\n"
              "\rAsked to stop already: the job goes on in Zephrakon's service until it ends; waiting for it.\n");
    const std::string poll = R"(backup.get {"id":2,"wait_ms":250})";
    const std::vector<std::string> expected = {poll, R"(backup.cancel {"id":2})", poll, poll, poll, poll};
    EXPECT_EQ(service.methods(), expected);
    // Ctrl+C stays caught after the wait: the program prints the outcome before it ends.
    struct sigaction now { };
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &on_interrupt);
}

}  // namespace
}  // namespace zephrakon::cli
