#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "cli/service_commands.h"
#include "cli/service_connection.h"
#include "platform/channel/channel_listener.h"
#include "tests/support/other_user.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::cli {
namespace {

// zeph run as the user, with root holding that user's channel name: every command that connects
// refuses the channel, and nothing is started in its place.
TEST(ForeignListener, EveryCommandRefusesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    auto user = test::test_user();
    if (!user)
        GTEST_SKIP() << "no test user";

    std::string value = test::unique_instance_value("foreign");
    std::string name = "zephrakon-" + std::to_string(user->uid) + "-zephrakond-" + value;
    platform::ListenOutcome outcome;
    std::error_code error;
    auto listener = platform::ChannelListener::create(name, outcome, error);
    ASSERT_TRUE(listener.has_value()) << error.message();

    auto report = test::run_as_user(*user, [&] {
        ::setenv("ZEPHRAKON_INSTANCE", value.c_str(), 1);
        std::ostringstream text;
        auto record = [&](const char* what, int code, const std::ostringstream& out, const std::ostringstream& err) {
            text << what << ' ' << code << " [" << out.str() << "] [" << err.str() << "]\n";
        };
        {
            std::ostringstream out, err;
            record("status", status_command(false, out, err), out, err);
        }
        {
            std::ostringstream out, err;
            record("service start", service_command({"start"}, out, err), out, err);
        }
        {
            std::ostringstream out, err;
            record("service stop", service_command({"stop"}, out, err), out, err);
        }
        {
            std::ostringstream out, err;
            record("stop blog", stop_command({"blog"}, out, err), out, err);
        }
        return text.str();
    });
    ASSERT_TRUE(report.has_value());
    const std::string refusal =
        "the Zephrakon channel was created by another program, not Zephrakon running as you; not using it\n";
    EXPECT_EQ(*report, "status 1 [] [Zephrakon: " + refusal + "]\n" +
                       "service start 1 [] [Zephrakon didn't start: " + refusal + "]\n" +
                       "service stop 1 [] [Zephrakon didn't stop: " + refusal + "]\n" +
                       "stop blog 1 [] [Zephrakon: " + refusal + "]\n");
}

}  // namespace
}  // namespace zephrakon::cli
