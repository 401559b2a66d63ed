/*
 * Calls status_command, service_command and stop_command directly, with string streams in place of
 * the real outputs. The run() helper collects the exit code and both texts into an Outcome.
 * StatusService plays a running service and notes each request; tests that need no service running
 * set a unique instance value instead. In both cases ZEPHRAKON_INSTANCE must be set before the
 * command runs, as it decides which service is reached.
 */
#include "cli/service_commands.h"

#include <atomic>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The template lets each test pass a generic lambda. The command finishes before the streams are
// read, so the texts are complete.
template <typename Command>
Outcome run(Command command)
{
    std::ostringstream out;
    std::ostringstream err;
    int code = command(out, err);
    return {code, out.str(), err.str()};
}

// A stand-in service whose "status" answers `status` and whose other methods answer as told.
class StatusService {
public:
    explicit StatusService(json status)
        : service_("cli", [this, status](const json& request) {
            std::string method = request["method"];
            requests_.push_back(method + " " + request["params"].dump());
            // A null status makes the service refuse; any other value, even one that isn't an
            // object, goes out as the result, so malformed answers can be tested.
            if (method == "status")
                return status.is_null() ? test::error_reply_for(request, "x", "y")
                                        : test::result_reply_for(request, status);
            if (method == "quit") {
                // Requested before the reply is returned, so that the client gets its answer first
                // and then loses the channel, as with a service that quits.
                service_.close_channel_after_reply();
                return test::result_reply_for(request, json::object());
            }
            // Only the name decides here, not the method: "blog" is turned off, and anything else,
            // a missing name included, gets the unknown project error.
            if (request["params"].value("name", "") == "blog")
                return test::result_reply_for(request, json{{"name", "blog"}, {"on", false}});
            return test::error_reply_for(request, "unknown_project", "there's no project called \"nope\"");
        })
    {
        environment_.set("ZEPHRAKON_INSTANCE", service_.instance_value());
    }
    // Copies the list without a lock, so call it once the command under test has returned.
    [[nodiscard]] std::vector<std::string> requests() const { return requests_; }

private:
    test::EnvironmentGuard environment_;
    std::vector<std::string> requests_;
    // Last, so that the list its handler writes to is built earlier and destroyed later.
    test::FakeService service_;
};

// Not running has its own exit code, 3, apart from the 1 used for a bad answer. The sentence is
// the same for --json, so a caller must look at the code before parsing.
TEST(StatusCommand, NoServiceIsExitThreeOnStandardOutput)
{
    test::EnvironmentGuard environment;
    environment.set("ZEPHRAKON_INSTANCE", test::unique_instance_value("none"));
    for (bool json_output : {false, true}) {
        SCOPED_TRACE(json_output);
        auto outcome = run([&](auto& out, auto& err) { return status_command(json_output, out, err); });
        EXPECT_EQ(outcome.code, 3);
        EXPECT_EQ(outcome.out, "Zephrakon isn't running. Start it with: zeph service start\n");
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(StatusCommand, Lines)
{
    struct Row {
        const char* name;
        json status;
        int code;
        const char* out;
        const char* err;
    };
    // 3700 seconds is 1 h 1 min 40 s and prints as "1h 1m", dropping the seconds. A null or absent
    // memory figure leaves that part out, while absent version, pid and uptime become "?", 0 and
    // 0s. An array and a refusal both end in the same message on standard error with exit code 1.
    const Row rows[] = {
        {"full",
         {{"version", "0.1.0"}, {"pid", 42}, {"uptime_s", 3700}, {"memory_bytes", 5u * 1048576}},
         0,
         "Zephrakon 0.1.0 is running (pid 42, up 1h 1m, memory 5.0 MB)\n",
         ""},
        {"memory left out",
         {{"version", "0.1.0"}, {"pid", 42}, {"uptime_s", 5}, {"memory_bytes", nullptr}},
         0,
         "Zephrakon 0.1.0 is running (pid 42, up 5s)\n",
         ""},
        {"nothing known", json::object(), 0, "Zephrakon ? is running (pid 0, up 0s)\n", ""},
        {"not an object", json::array(), 1, "", "Zephrakon is running but didn't answer properly.\n"},
        {"refused", json(), 1, "", "Zephrakon is running but didn't answer properly.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, as the status is fixed at construction.
        StatusService service(row.status);
        auto outcome = run([](auto& out, auto& err) { return status_command(false, out, err); });
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.out, row.out);
        EXPECT_EQ(outcome.err, row.err);
    }
}

// The fields come out sorted by key, not in the order given: nlohmann's default object keeps its
// keys sorted, so "version" moves from first to last.
TEST(StatusCommand, JsonIsTheResultIndented)
{
    StatusService service(json{{"version", "0.1.0"}, {"pid", 42}, {"uptime_s", 1}});
    auto outcome = run([](auto& out, auto& err) { return status_command(true, out, err); });
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.out, "{\n  \"pid\": 42,\n  \"uptime_s\": 1,\n  \"version\": \"0.1.0\"\n}\n");
}

TEST(ServiceCommand, WrongWordsGiveTheUsage)
{
    // Covers no word, an unknown word, one word too many and a wrong capital: the words are
    // case-sensitive.
    const std::vector<std::vector<std::string>> rows = {{}, {"restart"}, {"start", "now"}, {"Start"}};
    for (const auto& args : rows) {
        SCOPED_TRACE(args.size());
        auto outcome = run([&](auto& out, auto& err) { return service_command(args, out, err); });
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "Usage: zeph service start | zeph service stop\n");
    }
    // stop takes at most one project, and its usage text differs from that of the service command.
    auto stop = run([](auto& out, auto& err) { return stop_command({"a", "b"}, out, err); });
    EXPECT_EQ(stop.code, 2);
    EXPECT_EQ(stop.err, "Usage: zeph stop [project]\n");
}

// Stopping when nothing runs counts as success, and both ways of asking must give the same output.
TEST(ServiceCommand, StopWithNothingRunningIsStopped)
{
    test::EnvironmentGuard environment;
    environment.set("ZEPHRAKON_INSTANCE", test::unique_instance_value("none"));
    for (bool through_stop : {false, true}) {
        SCOPED_TRACE(through_stop);
        auto outcome = run([&](auto& out, auto& err) {
            return through_stop ? stop_command({}, out, err) : service_command({"stop"}, out, err);
        });
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.out, "Zephrakon is stopped.\n");
        EXPECT_EQ(outcome.err, "");
    }
}

// Because the fake answers "status", start reports a running service and launches nothing. The two
// commands together send one status and one quit, so stop doesn't ask for the status first.
TEST(ServiceCommand, StartAndStopARunningService)
{
    StatusService service(json{{"version", "0.1.0"}});
    auto start = run([](auto& out, auto& err) { return service_command({"start"}, out, err); });
    EXPECT_EQ(start.code, 0);
    EXPECT_EQ(start.out, "Zephrakon is already running.\n");
    auto stop = run([](auto& out, auto& err) { return service_command({"stop"}, out, err); });
    EXPECT_EQ(stop.code, 0);
    EXPECT_EQ(stop.out, "Zephrakon is stopped.\n");
    EXPECT_EQ(service.requests(), (std::vector<std::string>{"status {}", "quit {}"}));
}

// Turning a project off is a projects.set with "on" false. For a refusal the service's message is
// printed unchanged, without its error code, and the exit code is 1.
TEST(StopCommand, TurnsAProjectOff)
{
    StatusService service(json{{"version", "0.1.0"}});
    auto off = run([](auto& out, auto& err) { return stop_command({"blog"}, out, err); });
    EXPECT_EQ(off.code, 0);
    EXPECT_EQ(off.out, "blog is off.\n");
    auto unknown = run([](auto& out, auto& err) { return stop_command({"nope"}, out, err); });
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.err, "there's no project called \"nope\"\n");
    EXPECT_EQ(service.requests(),
              (std::vector<std::string>{R"(projects.set {"name":"blog","on":false})",
                                        R"(projects.set {"name":"nope","on":false})"}));
}

}  // namespace
}  // namespace zephrakon::cli
