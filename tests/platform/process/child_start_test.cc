/*
 * Starts the helper program from a deliberately untidy parent and reads back what the helper saw
 * of its streams, session, descriptors and signals. Each check runs for a held and a detached
 * child, which differ in how their end is awaited: a held one is reaped by pid, a detached one is
 * watched through a process handle. A second test makes starts fail and compares message and
 * errno, for held children also through spawn_child.
 */
#include "platform/process/child_start.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/process/child_process.h"
#include "platform/process/process_by_id.h"
#include "tests/support/process_helper.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

// What a careless caller leaves for its children: a descriptor without close-on-exec, SIGPIPE
// ignored and SIGUSR1 blocked on the starting thread. Put back when it goes.
class CarelessCaller {
public:
    // dup clears close-on-exec on the new descriptor, so a plain exec would pass it on. The old
    // SIGPIPE action and signal mask are kept for the destructor, as both outlive this object and
    // would reach later tests.
    CarelessCaller()
        : leaked_(::dup(2))
        , pipe_action_(std::signal(SIGPIPE, SIG_IGN))
    {
        sigset_t user;
        sigemptyset(&user);
        sigaddset(&user, SIGUSR1);
        ::pthread_sigmask(SIG_BLOCK, &user, &mask_);
    }
    // A copy would close the same descriptor and put the signal state back a second time.
    CarelessCaller(const CarelessCaller&) = delete;
    CarelessCaller& operator=(const CarelessCaller&) = delete;
    ~CarelessCaller()
    {
        ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
        std::signal(SIGPIPE, pipe_action_);
        ::close(leaked_);
    }

    // A failed dup gives -1 and is caught by the first half. The descriptor must lie above 2 to be
    // told from the standard streams, and flags of 0 mean close-on-exec is unset.
    [[nodiscard]] bool ready() const { return leaked_ > 2 && ::fcntl(leaked_, F_GETFD) == 0; }

private:
    int leaked_;
    void (*pipe_action_)(int);
    sigset_t mask_{};
};

// The program's path is also argv[0], so the helper's own arguments start at argv[1]: {"exit",
// "0"} becomes {path, "exit", "0"}.
SpawnRequest helper_request(const std::vector<std::string>& args)
{
    SpawnRequest request;
    request.program = test::process_helper_path().string();
    request.argv = {request.program};
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    request.environment = current_environment();
    return request;
}

// A held child stays in this session, in a group of its own; a detached one leads a session of its
// own. Either way it sees /dev/null for absent streams, only descriptors 0-2 and clean signals.
TEST(StartChild, EveryChildStartsCleanWhetherHeldOrDetached)
{
    struct Row {
        const char* name;
        ChildTie tie;
        const char* mode;
        std::string expected;
    };
    // Each mask has bit n-1 for signal n. On x86 and ARM an inherited block of SIGUSR1 (10) would
    // end SigBlk in 0200, and an ignored SIGPIPE (13) would end SigIgn in 1000.
    const std::string clean_signals = "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n";
    const Row rows[] = {
        {"held: streams and session", ChildTie::held, "stdio", "/dev/null\n/dev/null\n/dev/null\nsession shared\n"},
        {"detached: streams and session", ChildTie::detached, "stdio",
         "/dev/null\n/dev/null\n/dev/null\nsession own\n"},
        {"held: descriptors", ChildTie::held, "fds", "0 1 2\n"},
        {"detached: descriptors", ChildTie::detached, "fds", "0 1 2\n"},
        {"held: signals", ChildTie::held, "signals", clean_signals},
        {"detached: signals", ChildTie::detached, "signals", clean_signals},
    };
    test::TempFolder folder;
    // Must exist before the first start and last through the loop, or the rows would prove nothing
    // about what is held back from a child.
    CarelessCaller caller;
    ASSERT_TRUE(caller.ready());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto output = folder / "output";
        const auto started = start_child(helper_request({"into", output.string(), row.mode}), row.tie);
        ASSERT_TRUE(started) << started.error();
        if (row.tie == ChildTie::held) {
            int status = -1;
            // The output is complete only once the helper has ended, so both branches wait before
            // it is read. A status of 0 means a normal exit with code 0.
            ASSERT_EQ(::waitpid(*started, &status, 0), *started);
            EXPECT_EQ(status, 0);
        } else {
            // Never this process's child: nothing of it is left here to reap, so nothing stays a zombie.
            EXPECT_EQ(::waitpid(*started, nullptr, WNOHANG), -1);
            EXPECT_EQ(errno, ECHILD);
            ASSERT_TRUE(wait_process(open_process(static_cast<std::uint32_t>(*started)), std::chrono::seconds(30)));
        }
        EXPECT_EQ(test::read_text(output), row.expected);
    }
}

TEST(StartChild, FailuresNameTheProgramAndKeepTheErrno)
{
    test::TempFolder folder;
    const auto text = folder.write("plain", "not a program");
    const std::string helper = test::process_helper_path().filename().string();
    // The message carries only the program's file name, not its folder. A missing working folder
    // gives the same text and ENOENT as a missing program, and still names the program.
    struct Row {
        const char* name;
        ChildTie tie;
        std::string program;
        std::string working_dir;
        std::string message;
        int cause;
    };
    const Row rows[] = {
        {"held: no such program", ChildTie::held, (folder / "missing").string(), "",
         "can't start missing: No such file or directory", ENOENT},
        {"detached: no such program", ChildTie::detached, (folder / "missing").string(), "",
         "can't start missing: No such file or directory", ENOENT},
        {"held: not a program", ChildTie::held, text.string(), "", "can't start plain: Permission denied", EACCES},
        {"detached: not a program", ChildTie::detached, text.string(), "", "can't start plain: Permission denied",
         EACCES},
        {"held: no such folder", ChildTie::held, test::process_helper_path().string(), (folder / "gone").string(),
         "can't start " + helper + ": No such file or directory", ENOENT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SpawnRequest request = helper_request({"exit", "0"});
        // Only the program is replaced; argv[0] stays the helper's path. The messages therefore
        // show that the name comes from `program`, not from argv.
        request.program = row.program;
        request.working_dir = row.working_dir;
        const auto started = start_child(request, row.tie);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error(), row.message);
        EXPECT_EQ(started.refusal().cause.value(), row.cause);
        if (row.tie == ChildTie::held) {
            // The handle's start passes the same refusal on.
            const auto held = spawn_child(request);
            ASSERT_FALSE(held);
            EXPECT_EQ(held.error(), row.message);
            EXPECT_EQ(held.refusal().cause.value(), row.cause);
        }
    }
}

}  // namespace
}  // namespace zephrakon::platform
