/*
 * Follows one runtime process through its life: the check says no before it starts, yes while it
 * runs and no again after it was terminated. The runtime is a copy of the helper program, and no
 * service is started, so the answers come from the runtimes folder alone.
 */
#include "window/uninstall/running_check.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/process/child_process.h"
#include "tests/support/process_helper.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::window {
namespace {

TEST(RunningCheck, ARuntimeOfThisDataFolderCountsUntilItEnds)
{
    test::TempFolder temp;
    const auto runtime = temp / "runtimes/php/8.2/php-cgi";
    std::filesystem::create_directories(runtime.parent_path());
    std::filesystem::copy_file(test::process_helper_path(), runtime);
    ::chmod(runtime.c_str(), 0755);
    const std::string instance = "zephrakond-running-check";
    EXPECT_FALSE(service_or_runtime_running(instance, temp / "runtimes"));

    platform::SpawnRequest request;
    request.program = runtime.string();
    request.argv = {runtime.string(), "sleep"};
    request.environment = platform::current_environment();
    request.working_dir = temp.path().string();
    auto spawned = platform::spawn_child(request);
    ASSERT_TRUE(spawned) << spawned.error();
    auto child = std::move(*spawned);
    EXPECT_TRUE(service_or_runtime_running(instance, temp / "runtimes"));
    EXPECT_FALSE(service_or_runtime_running(instance, temp / "other"));
    // With no time to wait, a live runtime gives false; the 5000 ms below leave a terminated one
    // time to go.
    EXPECT_FALSE(wait_service_gone(instance, temp / "runtimes", std::chrono::milliseconds(0)));
    child->terminate();
    EXPECT_TRUE(wait_service_gone(instance, temp / "runtimes", std::chrono::milliseconds(5000)));
}

}  // namespace
}  // namespace zephrakon::window
