/*
 * Checks across two real users who gets to use the channel, and that the service won't run as
 * root. The tests need root, because they switch child processes to a second account, and skip
 * themselves where root or that account is missing. In the first test the service belongs to the
 * other user and root is the stranger; in the second the other user holds the socket name and root
 * is the one who must refuse it. Forked children report back through an exit code or a pipe, since
 * GoogleTest checks made in a child wouldn't reach the parent.
 */
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/ipc/channel_client.h"
#include "core/ipc/channel_name.h"
#include "core/ipc/framing.h"
#include "core/ipc/server.h"
#include "platform/channel/channel_listener.h"
#include "platform/channel/channel_socket.h"
#include "tests/support/channel_calls.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::test {
namespace {

using namespace std::chrono_literals;

struct TestUser {
    uid_t uid;
    gid_t gid;
};

std::optional<TestUser> test_user()
{
    const char* name = std::getenv("ZEPHRAKON_TEST_USER");
    // An empty variable counts as unset, so both cases fall back to the default account name.
    const passwd* entry = ::getpwnam(name != nullptr && name[0] != '\0' ? name : "zephrakon-test");
    if (entry == nullptr)
        return std::nullopt;
    // The ids are copied out because getpwnam returns static storage that a later call may
    // overwrite.
    return TestUser{entry->pw_uid, entry->pw_gid};
}

// Runs `body` in a child process that has become `user`; its exit code (0 for true).
template <typename Body>
int as_user(const TestUser& user, Body body)
{
    pid_t child = ::fork();
    if (child == 0) {
        // The order is fixed: once setuid has given up root, the process may no longer change its
        // groups. A failed switch exits with 126, so it can't be taken for a body that returned
        // false, which gives 1. _exit skips exit handlers and destructors, which would otherwise
        // act on the child's copy of the test's objects.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
            ::_exit(126);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code and counts as 128, so it never passes for
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A macro because GTEST_SKIP returns from the function it stands in, which must be the test
// itself. It also declares the variable named by its argument in the test, and the caller's
// semicolon ends the last statement.
#define REQUIRE_ROOT_AND_TEST_USER(user)                                                                               \
    if (::geteuid() != 0)                                                                                              \
        GTEST_SKIP() << "needs root to act as two users";                                                              \
    auto user = test_user();                                                                                           \
    if (!user)                                                                                                         \
    GTEST_SKIP() << "no test user"

TEST(ChannelSecurity, AClientOfAnotherUserGetsNothing)
{
    REQUIRE_ROOT_AND_TEST_USER(user);
    TempFolder data;
    // Root created the folder, so it is handed to the user the service will run as; otherwise that
    // user couldn't write in it.
    ASSERT_EQ(::chown(data.path().c_str(), user->uid, user->gid), 0);
    auto value = unique_instance_value("foreign");
    ServiceProcess process(ServiceOptions{value, data.path(), {}, {}, std::pair(user->uid, user->gid)});
    std::string instance = "zephrakond-" + value;
    // Built by hand with the other user's id, because channel_socket_name called here would give
    // root's name. For uid 1001 it starts with "zephrakon-1001-zephrakond-".
    std::string name = "zephrakon-" + std::to_string(user->uid) + "-" + instance;
    ASSERT_TRUE(process.wait_listening(name, 10s)) << process.error_output();

    // The service's own user is served.
    EXPECT_EQ(as_user(*user,
                      [&] {
                          // An exception must not leave the body: it would unwind into the child's
                          // copy of the test, so it becomes false and thereby exit code 1.
                          try {
                              auto connection = connect_for_test(instance);
                              auto reply = round_trip(connection, request_text(1, "status"));
                              return reply && (*reply)["result"]["pid"] == process.pid();
                          } catch (...) {
                              return false;
                          }
                      }),
              0);

    // Root reaches the socket but is dropped: no reply, just the end.
    platform::FileDescriptor socket;
    // Connects at the socket level, since connect_channel refuses a channel held by another user
    // and would never get as far as the service.
    const auto connected = platform::connect_channel_socket(name, 2000ms, socket);
    ASSERT_TRUE(connected) << connected.error();
    ASSERT_EQ(*connected, platform::ConnectOutcome::connected);
    core::ipc::Connection foreign(std::move(socket), core::ipc::ConnectionSide::client);
    ASSERT_TRUE(foreign.set_time_limit(10000));
    // The write may already fail when the service has dropped the connection.
    (void)core::ipc::write_message(foreign, request_text(1, "quit"));
    EXPECT_EQ(core::ipc::read_message(foreign), std::nullopt);
    // The request was a quit, so this looks for a service that took root's order.
    EXPECT_FALSE(process.ended());
}

TEST(ChannelSecurity, AListenerOfAnotherUserIsRefusedByClientAndService)
{
    REQUIRE_ROOT_AND_TEST_USER(user);
    std::string instance = "zephrakond-" + unique_instance_value("squatter");
    // The other user takes the name that root's service would use.
    std::string name = core::ipc::channel_socket_name(instance);
    // Through ready the child sends one byte saying whether it holds the name; release carries no
    // data, and its closing tells the child to go.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    if (child == 0) {
        // Only the parent's end keeps the release pipe open, so its close lets this child go.
        ::close(release[1]);
        ::close(ready[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0)
            ::_exit(126);
        // Created only after the switch of user, so the socket belongs to the other user. The
        // listener has to stay alive until the read below returns, or the name would be free again
        // during the checks.
        auto listener = platform::ChannelListener::create(name);
        char byte = listener ? 1 : 0;
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    // The parent has closed its own write end, so if the child exits without writing, this read
    // returns 0 and the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);

    const std::string refused =
        "the Zephrakon channel was created by another program, not Zephrakon running as you; not using it";
    std::string error;
    EXPECT_FALSE(core::ipc::connect_channel(instance, error));
    EXPECT_EQ(error, refused);
    std::unique_ptr<core::ipc::Server> server;
    // The server side must report a failure with the same reason as the client.
    EXPECT_EQ(core::ipc::open_channel_server(instance, server, error), core::ipc::ServerOpenOutcome::failed);
    EXPECT_EQ(error, refused);

    ::close(release[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// As root, nginx's workers would become nobody and serve nothing of the data folder: the service
// refuses to start, says why, and takes no channel.
TEST(RootStart, IsRefusedWithTheReason)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    TempFolder data;
    auto value = unique_instance_value("root");
    // No user is given in the options, so the service keeps the root identity of this test.
    ServiceProcess process(ServiceOptions{value, data.path(), {}, {}, {}});
    EXPECT_EQ(process.wait_exit(10s), 1);
    EXPECT_EQ(process.error_output(),
              "zephrakond: Zephrakon doesn't run as root (its web servers couldn't read the data folder); "
              "start it as the user whose projects it serves\n");
    EXPECT_FALSE(std::filesystem::exists(data / "integration.json"));
    std::string error;
    EXPECT_FALSE(core::ipc::connect_channel("zephrakond-" + value, error));
}

}  // namespace
}  // namespace zephrakon::test
