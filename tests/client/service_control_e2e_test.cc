/*
 * Starts the real service process with a temporary data folder, asks it for its status over a
 * connection, then stops it and checks that it is gone both from its channel and as a process.
 */
#include "client/service_control.h"

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::client {
namespace {

using namespace std::chrono_literals;

TEST(RealService, StatusThenStop)
{
    test::TempFolder data;
    test::ServiceProcess process(test::ServiceOptions{test::unique_instance_value("ctl"), data.path(), {}, {}, {}});
    ASSERT_TRUE(process.wait_ready()) << process.error_output();

    std::string error;
    auto service = test::kept(connect_service(process.instance(), 15000), error);
    ASSERT_TRUE(service.has_value()) << error;
    auto status = service->call("status", nlohmann::json::object());
    ASSERT_TRUE(status && status->ok);
    EXPECT_EQ(status->id, 1);
    EXPECT_EQ(status->result["pid"], process.pid());
    EXPECT_EQ(status->result["version"], "0.1.0");
    service->close();

    // ensure_service must find the process started above and start no second one.
    EXPECT_EQ(test::kept(ensure_service(process.instance(), 5000), error), EnsureOutcome::already_running);
    ASSERT_TRUE(test::kept(stop_service(process.instance(), 30000), error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_FALSE(service_answers(process.instance()));
    // Exit code 0 shows the service ended by itself after the quit request, not by a signal.
    EXPECT_EQ(process.wait_exit(5s), 0);
}

}  // namespace
}  // namespace zephrakon::client
