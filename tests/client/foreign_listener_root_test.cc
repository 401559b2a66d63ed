/*
 * Runs the built zeph program as a second user against a channel name that root already holds, and
 * compares what six command lines print and return. The calling test creates the listener first,
 * then hands the runs to run_as_user, whose callback packs the exit codes and both output streams
 * into one string. That string comes back to be compared in one step, so the callback itself
 * asserts nothing.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/channel/channel_listener.h"
#include "tests/support/other_user.h"
#include "tests/support/program_run.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::test {
namespace {

// zeph run as the test user while root holds that user's channel name: every command that
// connects refuses the channel, and nothing is started in its place.
TEST(ForeignListener, ZephRefusesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    auto user = test_user();
    if (!user)
        GTEST_SKIP() << "no test user";

    std::string value = unique_instance_value("foreign");
    // The uid in the name is the test user's, not root's, because zeph looks the channel up as
    // that user. The suffix is the value passed in ZEPHRAKON_INSTANCE below, so both sides must
    // use the same one.
    std::string name = "zephrakon-" + std::to_string(user->uid) + "-zephrakond-" + value;
    // Held until the end of the test, so the name stays taken during the runs.
    auto listener = platform::ChannelListener::create(name);
    ASSERT_TRUE(listener) << listener.error();

    auto report = run_as_user(*user, [&] {
        std::string text;
        for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
                 {"status"}, {"status", "--json"}, {"service", "start"}, {"service", "stop"}, {"stop"}, {"projects"}}) {
            ProgramRun run = run_program(std::filesystem::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zeph", args,
                                         {{"ZEPHRAKON_INSTANCE", value}});
            // The refusal ends in a newline, so each closing bracket lands on a line of its own.
            text += args.front() + (args.size() > 1 ? " " + args[1] : "") + " " + std::to_string(run.exit_code) + " [" +
                run.out + "] [" + run.err + "]\n";
        }
        return text;
    });
    ASSERT_TRUE(report.has_value());
    const std::string refusal =
        "the Zephrakon channel was created by another program, not Zephrakon running as you; not using it\n";
    // Empty first brackets mean nothing went to standard output, even for --json.
    EXPECT_EQ(*report,
              "status 1 [] [Zephrakon: " + refusal + "]\n" + "status --json 1 [] [Zephrakon: " + refusal + "]\n" +
                  "service start 1 [] [Zephrakon didn't start: " + refusal + "]\n" +
                  "service stop 1 [] [Zephrakon didn't stop: " + refusal + "]\n" +
                  "stop 1 [] [Zephrakon didn't stop: " + refusal + "]\n" + "projects 1 [] [Zephrakon: " + refusal +
                  "]\n");
}

}  // namespace
}  // namespace zephrakon::test
