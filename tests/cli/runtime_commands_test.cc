/*
 * Checks what the runtimes, install and uninstall commands print, return and send. A test builds a
 * RuntimeService first, since its constructor points ZEPHRAKON_INSTANCE at the fake, then runs a
 * command line through test::run_words and compares the exit code and both outputs. The fake's
 * answer function decides the reply, and the recorded requests or captured params show what the
 * command asked for. Usage errors are tested without a fake.
 */
#include "cli/runtime_commands.h"

#include <mutex>

#include <gtest/gtest.h>

#include "tests/cli/command_run.h"
#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

// A stand-in service that answers each method from a table and records the requests.
class RuntimeService {
public:
    // The handler keeps its own copy of `answer`, but whatever a test's lambda captures by
    // reference must still outlive this object.
    explicit RuntimeService(std::function<json(const std::string& method, const json& params)> answer)
        : service_("rtcli", [this, answer](const json& request) {
            const std::string method = request["method"];
            {
                // The lock ends before `answer` runs, so a slow answer doesn't hold up requests(),
                // and an answer that called requests() wouldn't deadlock on this non-recursive
                // mutex.
                std::lock_guard lock(mutex_);
                // Recorded before answering, so refused requests are listed too. dump() writes
                // object keys in sorted order, which keeps the compared text stable.
                requests_.push_back(method + " " + request["params"].dump());
            }
            json result = answer(method, request["params"]);
            // A string from `answer` means a refusal with that text; any other JSON value is the
            // result. A plain string result therefore can't be expressed here.
            if (result.is_string())
                return test::error_reply_for(request, "refused", result.get<std::string>());
            return test::result_reply_for(request, result);
        })
    {
        environment_.set("ZEPHRAKON_INSTANCE", service_.instance_value());
    }
    std::vector<std::string> requests()
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    test::EnvironmentGuard environment_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
    // Declared last so that it is built after, and destroyed before, the mutex and the list its
    // handler uses.
    test::FakeService service_;
};

// The instance value names no service set up here, and err must be exactly the usage text, so a
// connection error in its place would fail the row.
TEST(RuntimeCommands, UsageErrorsConnectToNothing)
{
    test::EnvironmentGuard environment;
    environment.set("ZEPHRAKON_INSTANCE", "no-such-service-for-usage");
    struct Row {
        std::vector<std::string> words;
        std::string err;
    };
    const std::string install = "Usage: zeph install <name> [version]   for example: zeph install php 8.5\n";
    const std::string uninstall = "Usage: zeph uninstall <name> <version>   for example: zeph uninstall php 8.5.12\n"
                                  "(see the installed versions with: zeph runtimes)\n";
    // The rows sit just outside the accepted word counts: install takes one or two words after it,
    // so none and three fail; uninstall takes exactly two, so one and three fail.
    const Row rows[] = {
        {{"install"}, install},
        {{"install", "php", "8.4", "extra"}, install},
        {{"uninstall", "php"}, uninstall},
        {{"uninstall", "php", "8.4.2", "extra"}, uninstall},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.words.size());
        auto outcome = test::run_words(row.words);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, row.err);
    }
}

TEST(RuntimeCommands, RuntimesListsInstalledAndAvailable)
{
    // 1536 bytes print as 1.5 KB and 5 * 1048576 as 5.0 MB. The "ts" variant is appended to the
    // version while "nts" isn't shown, an entry without "installed" counts as not installed, and
    // the warning that isn't a string (5) is skipped.
    const json list = {
        {"platform", "linux-x64"},
        {"installed", json::array()},
        {"list", {{"sequence", 7}, {"expires", "2027-01-16T08:00:00Z"}, {"warnings", {"runtime entry 2 x", 5}}}},
        {"available",
         {{{"name", "php"}, {"version", "8.4.2"}, {"variant", "nts"}, {"size", 1536}, {"installed", true}},
          {{"name", "php"}, {"version", "8.4.2"}, {"variant", "ts"}, {"size", 5 * 1048576}}}},
    };
    RuntimeService service([&](const std::string&, const json&) { return list; });
    auto outcome = test::run_words({"runtimes", "--json"});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "Installed:\n"
              "  nothing yet\n"
              "\n"
              "Available for linux-x64 (list 7, valid until 2027-01-16T08:00:00Z):\n"
              "  php       8.4.2         1.5 KB   installed\n"
              "  php       8.4.2-ts      5.0 MB\n"
              "  warning: runtime entry 2 x\n");
    EXPECT_EQ(service.requests(), std::vector<std::string>{"runtimes.list {\"refresh\":false}"});
}

// A null list doesn't hide the installed runtimes: they are printed first, then the reason from
// list_error, all on standard output, and only the exit code 1 marks the failure.
TEST(RuntimeCommands, RuntimesWithoutAListShowsTheInstallsAndFails)
{
    const json list = {
        {"platform", "linux-x64"},
        {"installed", {{{"name", "nginx"}, {"folder", "1.22.1"}, {"path", "/data/runtimes/nginx/1.22.1"}}}},
        {"list", nullptr},
        {"list_error", "couldn't fetch the runtime list: no network"},
    };
    RuntimeService service([&](const std::string&, const json&) { return list; });
    auto outcome = test::run_words({"runtimes", "--refresh"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out,
              "Installed:\n"
              "  nginx     1.22.1    /data/runtimes/nginx/1.22.1\n"
              "\n"
              "The runtime list isn't available: couldn't fetch the runtime list: no network\n");
    EXPECT_EQ(service.requests(), std::vector<std::string>{"runtimes.list {\"refresh\":true}"});
}

TEST(RuntimeCommands, InstallFollowsTheJobToItsEnd)
{
    struct Row {
        const char* name;
        std::vector<std::string> words;
        std::vector<json> states;  // what jobs.get answers in turn; the last one stays
        int code;
        std::string out;
        std::string err;
        std::string install_params;
    };
    const json downloading = {{"state", "downloading"}, {"name", "php"},   {"version", ""},
                              {"requested", "8.4"},     {"received", 512}, {"total", 0}};
    // With an empty version the progress line falls back to the requested "8.4"; 512 bytes show as
    // 0.5 KB and the zero total as 0.0 KB. That line is 37 characters long, so 37 spaces between
    // two carriage returns wipe it before the final message. The failed row has no progress to
    // wipe, and its text goes to standard error.
    const Row rows[] = {
        {"done",
         {"install", "php", "8.4"},
         {downloading, {{"state", "done"}, {"message", "php 8.4.2 is installed in /r/php/8.4.2"}}},
         0,
         "\rDownloading php 8.4: 0.5 KB of 0.0 KB\r" + std::string(37, ' ') +
             "\rphp 8.4.2 is installed in /r/php/8.4.2\n",
         "",
         R"({"name":"php","version":"8.4"})"},
        {"failed",
         {"install", "php"},
         {{{"state", "failed"}, {"message", "the runtime list has no php for linux-x64"}}},
         1,
         "",
         "Install failed: the runtime list has no php for linux-x64\n",
         R"({"name":"php"})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both variables are captured by reference, so they are declared before the service and
        // start afresh for each row.
        std::size_t polls = 0;
        std::string install_params;
        RuntimeService service([&](const std::string& method, const json& params) -> json {
            if (method == "runtimes.install") {
                // Stays empty if no install request arrives, which would fail the comparison
                // below. Without a typed version the key is left out rather than sent empty.
                install_params = params.dump();
                return json{{"job", 3}};
            }
            // Another test of this program may have raised SIGINT already: a cancel changes nothing here.
            if (method == "jobs.cancel")
                return json{{"cancelled", false}};
            // The index stops at the last state: with two states, polls 0, 1 and 2 read entries 0,
            // 1 and 1, so extra polling repeats the final answer instead of running off the end.
            return row.states[std::min(polls++, row.states.size() - 1)];
        });
        auto outcome = test::run_words(row.words);
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.out, row.out);
        EXPECT_EQ(outcome.err, row.err);
        EXPECT_EQ(install_params, row.install_params);
    }
}

// The typed version goes out unchanged: "8.4" isn't widened to the installed "8.4.2", so the
// service refuses it and its text is printed as it came.
TEST(RuntimeCommands, UninstallNamesTheVersionAsTyped)
{
    RuntimeService service([](const std::string&, const json& params) -> json {
        // `params` is const, so the key must be present: nlohmann's const operator[] doesn't allow
        // for a missing one.
        if (params["version"] == "8.4.2")
            return json::object();
        return "php 8.4 isn't installed";
    });
    auto removed = test::run_words({"uninstall", "php", "8.4.2"});
    EXPECT_EQ(removed.code, 0);
    EXPECT_EQ(removed.out, "php 8.4.2 is removed.\n");
    auto refused = test::run_words({"uninstall", "php", "8.4"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "php 8.4 isn't installed\n");
}

}  // namespace
}  // namespace zephrakon::cli
