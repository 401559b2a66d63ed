/*
 * Starts a copied helper program as a second user from a runtimes folder, then asks the running
 * check about that same folder as root. The check has to answer no, although the process is alive
 * and its executable lies there.
 */
#include "window/uninstall/running_check.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/other_user.h"
#include "tests/support/process_helper.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::window {
namespace {

// Another user's program started from a folder of the same path never keeps a removal waiting.
TEST(RunningCheckRoot, AnotherUsersRuntimeDoesNotCount)
{
    // Switching to another user takes root, so an ordinary run skips the test instead of failing
    // it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    const auto user = test::test_user();
    ASSERT_TRUE(user) << "the user zephrakon-test doesn't exist";
    test::TempFolder temp;
    ::chmod(temp.path().c_str(), 0755);
    const auto runtime = temp / "runtimes/node/node";
    std::filesystem::create_directories(runtime.parent_path());
    // The second user must be able to enter each folder down to the program, whatever the umask
    // left them with.
    std::filesystem::permissions(temp / "runtimes", std::filesystem::perms(0755));
    std::filesystem::permissions(runtime.parent_path(), std::filesystem::perms(0755));
    std::filesystem::copy_file(test::process_helper_path(), runtime);
    ::chmod(runtime.c_str(), 0755);
    const auto pid_text = test::run_as_user(*user, [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Nothing of the report pipe may stay open in the sleeper, or the report waits for it.
            ::setsid();
            ::close_range(0, ~0U, 0);
            ::execl(runtime.c_str(), runtime.c_str(), "sleep", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return std::to_string(pid);
    });
    ASSERT_TRUE(pid_text && !pid_text->empty());
    const pid_t pid = std::stoi(*pid_text);
    // fork returns before execl has replaced the child's image, so without this wait the check
    // could say no merely because the runtime hadn't started yet.
    const auto runs_runtime = [&] {
        std::error_code ignored;
        return std::filesystem::read_symlink("/proc/" + *pid_text + "/exe", ignored) == runtime;
    };
    ASSERT_TRUE(test::wait_until(runs_runtime, std::chrono::seconds(10)));
    EXPECT_FALSE(service_or_runtime_running("zephrakond-running-root", temp / "runtimes"));
    ::kill(pid, SIGKILL);
}

}  // namespace
}  // namespace zephrakon::window
