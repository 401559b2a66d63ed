/*
 * Runs real processes to check how children are started, watched and ended. Most tests fill in a
 * request for a small helper program whose first argument picks its behaviour, start it, and then
 * look at the exit code, the log or the process table. The main concern is what a child leaves
 * behind: terminating or destroying its handle must also end its descendants. The last two tests
 * cover the ledger file, through which a later start ends process groups that an earlier run left.
 * Waits on outside events have a time limit, because these processes run at their own pace.
 */
#include "core/processes/child_process.h"

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/process/process_probe.h"
#include "platform/process/process_tree.h"
#include "tests/support/environment_guard.h"
#include "tests/support/process_helper.h"
#include "tests/support/process_watch.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::core {
namespace {

using namespace std::chrono_literals;

class ChildProcessTest : public ::testing::Test {
protected:
    // Makes orphaned descendants children of the test process instead of init. It is a property of
    // the whole process, so setting it once for the suite is enough.
    static void SetUpTestSuite() { ASSERT_TRUE(platform::become_child_subreaper()); }

    // Requests from one test write to the same log. A test that compares the output of a second
    // run removes the file first.
    ProcessRequest helper(std::vector<std::string> args)
    {
        ProcessRequest request;
        request.program = test::process_helper_path();
        request.args = std::move(args);
        request.log_file = folder_ / "out.log";
        return request;
    }

    // Runs the helper to its end and answers what it printed.
    std::string output_of(const ProcessRequest& request)
    {
        std::string error;
        auto child = test::kept(start_process(request), error).value_or(nullptr);
        EXPECT_NE(child, nullptr) << error;
        // ASSERT_NE can't be used here, because gtest's ASSERT macros return without a value and
        // so work only in void functions. The check above records the failure, and this return
        // avoids using a null handle.
        if (child == nullptr)
            return {};
        // Waiting for the end first makes sure the log is complete when it is read.
        EXPECT_EQ(child->wait(std::nullopt), 0u);
        return test::read_text(request.log_file);
    }

    // The helper reports the pid of its descendant through a file, which may appear a little after
    // the start. If no number is there after five seconds, std::stoi throws and the test fails.
    static int wait_for_pid_file(const std::filesystem::path& file)
    {
        (void)test::wait_until([&] { return std::filesystem::exists(file); }, std::chrono::seconds(5));
        return std::stoi(test::read_text(file));
    }

    static bool gone(int pid)
    {
        auto status = platform::read_process_status(pid);
        // A zombie has ended and only waits to be reaped by its parent, so it counts as gone.
        return !status || status->state == 'Z';
    }

    // gtest builds a new fixture for each test, so logs and pid files from one test can't be
    // mistaken for another's.
    test::TempFolder folder_;
};

TEST_F(ChildProcessTest, ChildSeesOnlyTheThreeStandardDescriptors)
{
    int stray = ::open("/dev/null", O_RDONLY);  // inheritable on purpose
    ASSERT_GE(stray, 0);
    // The stray descriptor must be open while the child starts. Without the close-on-exec flag it
    // would pass through exec unless starting a process closes it.
    std::string seen = output_of(helper({"fds"}));
    ::close(stray);
    EXPECT_EQ(seen, "0 1 2\n");
}

TEST_F(ChildProcessTest, ExitCodesAndSignalDeathsAreRecorded)
{
    std::string error;
    auto exits = test::kept(start_process(helper({"exit", "3"})), error).value_or(nullptr);
    ASSERT_NE(exits, nullptr) << error;
    EXPECT_EQ(exits->wait(std::nullopt), 3u);
    EXPECT_FALSE(exits->running());
    // Asking again after the end gives the same code. It has to be remembered, since the kernel
    // hands out an exit status only once.
    EXPECT_EQ(exits->wait(0ms), 3u);
    EXPECT_EQ(exits->exit_signal(), std::nullopt);

    auto killed = test::kept(start_process(helper({"signal", "15"})), error).value_or(nullptr);
    ASSERT_NE(killed, nullptr) << error;
    // Death by a signal is reported as the shell does it, 128 plus the signal number: 128 + 15 =
    // 143. The signal is also available on its own, which tells this case from a program that
    // exits with 143.
    EXPECT_EQ(killed->wait(std::nullopt), 143u);
    EXPECT_EQ(killed->exit_signal(), 15);
}

TEST_F(ChildProcessTest, MissingProgramFailsWithTheExactTextAndLeavesTheLogClosed)
{
    ProcessRequest request = helper({});
    request.program = folder_ / "no-such-program";
    request.working_dir = folder_.path();
    std::string error;
    // The refusal is turned into a null handle, and its text lands in error. The text gives only
    // the program's file name, while the one for a missing input file below gives the full path.
    EXPECT_EQ(test::kept(start_process(request), error).value_or(nullptr), nullptr);
    EXPECT_EQ(error, "can't start no-such-program: No such file or directory");
    // The log is created before the program is started, so it exists even when the start fails.
    EXPECT_TRUE(std::filesystem::exists(request.log_file));

    ProcessRequest no_input = helper({"cat"});
    // The program itself is fine here; a missing input file alone must stop the start.
    no_input.stdin_file = folder_ / "absent.txt";
    EXPECT_EQ(test::kept(start_process(no_input), error).value_or(nullptr), nullptr);
    EXPECT_EQ(error, "can't open " + (folder_ / "absent.txt").string() + ": No such file or directory");
}

TEST_F(ChildProcessTest, EnvironmentChangesReachTheChild)
{
    test::EnvironmentGuard environment;
    environment.set("PATH", "/usr/bin:/bin");
    environment.set("ZEPH_TEST_GONE", "old");
    environment.set("ZEPH_TEST_BOTH", "old");
    ProcessRequest request =
        helper({"env", "PATH", "path", "ZEPH_TEST_GONE", "ZEPH_TEST_BOTH", "ZEPH_TEST_TWICE", "ZEPH_TEST_EMPTY"});
    // One name is both removed and set, and setting wins. A name set twice keeps the last value,
    // path and PATH are separate variables, and an empty value isn't the same as a missing one.
    // The helper prints an exclamation mark for a missing variable.
    request.env_unset = {"ZEPH_TEST_GONE", "ZEPH_TEST_BOTH"};
    request.env_set = {{"path", "lower"},
                       {"ZEPH_TEST_BOTH", "set"},
                       {"ZEPH_TEST_TWICE", "first"},
                       {"ZEPH_TEST_TWICE", "second"},
                       {"ZEPH_TEST_EMPTY", ""}};
    EXPECT_EQ(output_of(request),
              "PATH=/usr/bin:/bin\npath=lower\nZEPH_TEST_GONE!\nZEPH_TEST_BOTH=set\n"
              "ZEPH_TEST_TWICE=second\nZEPH_TEST_EMPTY=\n");
}

TEST_F(ChildProcessTest, ArgumentsRawShellTextAndWorkingFolder)
{
    ProcessRequest request = helper({"args", "one two", "it's"});
    // The raw text comes after the normal arguments and is split by shell rules: quotes group
    // words and are removed, and the two spaces inside them stay. The normal arguments pass
    // through unchanged, so the apostrophe in "it's" needs no quoting.
    request.raw_args = "'three  four' \"five\"";
    EXPECT_EQ(output_of(request), "one two\nit's\nthree  four\nfive\n");

    std::filesystem::remove(folder_ / "out.log");
    ProcessRequest shell = helper({});
    shell.program = "/bin/sh";
    // When the program is /bin/sh, the raw text is run as a script and not split into arguments.
    // The shell's own path is then $0.
    shell.raw_args = "echo \"$0\" done";
    EXPECT_EQ(output_of(shell), "/bin/sh done\n");

    std::filesystem::remove(folder_ / "out.log");
    // A request without a working folder starts the child in the folder of its program, not in
    // that of the test.
    EXPECT_EQ(output_of(helper({"cwd"})), test::process_helper_path().parent_path().string() + "\n");
}

// A child started to end with its thread is killed, or asked to end with SIGTERM (which a program
// may catch to end its own children first), once that thread is gone.
TEST_F(ChildProcessTest, AChildEndsWithTheThreadThatStartedIt)
{
    struct Row {
        const char* name;
        EndWithThread mode;
        std::uint32_t code;
    };
    // 137 is 128 + 9, a death by SIGKILL that the trap can't catch. The code 7 can come only from
    // the trap, so it proves that SIGTERM arrived and the script could react.
    const Row rows[] = {
        {"killed", EndWithThread::yes, 137},
        {"asked", EndWithThread::asked, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(folder_ / "out.log");
        ProcessRequest request = helper({});
        request.program = "/bin/sh";
        // A shell runs its trap only after the current command ends. Short sleeps keep that delay
        // to about a tenth of a second.
        request.raw_args = "trap 'exit 7' TERM; echo ready; while :; do sleep 0.1; done";
        request.end_with_thread = row.mode;
        std::unique_ptr<ChildProcess> child;
        std::string error;
        // The child is started on a thread of its own, since ending the test's main thread isn't
        // an option. The handle lives outside the thread, so it can still be asked for the exit
        // code after the join.
        std::thread([&] {
            child = test::kept(start_process(request), error).value_or(nullptr);
            // The thread ends once the child has set its trap.
            if (child != nullptr) {
                // A SIGTERM that arrived before the trap was set would end the shell by default
                // with 143 instead of 7. The word "ready" is printed after the trap is in place.
                EXPECT_TRUE(test::wait_until([&] { return test::read_text(request.log_file) == "ready\n"; }, 10s));
            }
        }).join();
        ASSERT_NE(child, nullptr) << error;
        EXPECT_EQ(child->wait(10s), row.code);
    }
}

TEST_F(ChildProcessTest, StandardInputFromFileOrCallersDescriptor)
{
    ProcessRequest request = helper({"cat"});
    request.stdin_file = folder_.write("in.txt", "from a file\n");
    EXPECT_EQ(output_of(request), "from a file\n");

    std::filesystem::remove(folder_ / "out.log");
    int pipe_ends[2];
    // Close-on-exec keeps the write end out of the child. If the child held a copy, its own input
    // would never reach the end and the wait below would hang.
    ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
    ProcessRequest piped = helper({"cat"});
    piped.stdin_fd = pipe_ends[0];
    std::string error;
    auto child = test::kept(start_process(piped), error).value_or(nullptr);
    ASSERT_NE(child, nullptr) << error;
    ASSERT_EQ(::write(pipe_ends[1], "through a pipe\n", 15), 15);
    ::close(pipe_ends[1]);
    // The helper ends once it sees the end of its input, which happens because the write end was
    // closed just before. Waiting without a limit earlier would block for good.
    EXPECT_EQ(child->wait(std::nullopt), 0u);
    // A closed descriptor would give -1 here. The flag itself must also be unchanged, although the
    // child needed the descriptor as its standard input.
    EXPECT_EQ(::fcntl(pipe_ends[0], F_GETFD), FD_CLOEXEC);  // the caller's descriptor stays open
    ::close(pipe_ends[0]);
    EXPECT_EQ(test::read_text(piped.log_file), "through a pipe\n");
}

TEST_F(ChildProcessTest, TerminateEndsTheChildWithCodeOneAndItsGrandchildren)
{
    struct Row {
        const char* name;
        const char* mode;
    };
    // A signal to the child's process group reaches only the first of these. The second has left
    // the group, and the third has also lost its parent, so it can't be found by following parent
    // links from the child.
    for (const Row& row : {Row{"same group", "grandchild"}, Row{"left the group", "escapee"},
                           Row{"daemon whose parent ended", "daemon"}}) {
        SCOPED_TRACE(row.name);
        // The file is named after the mode, so a row can't pick up the pid that an earlier row
        // wrote.
        std::filesystem::path pid_file = folder_ / (std::string(row.mode) + ".pid");
        std::string error;
        auto child = test::kept(start_process(helper({row.mode, pid_file.string()})), error).value_or(nullptr);
        ASSERT_NE(child, nullptr) << error;
        int grandchild = wait_for_pid_file(pid_file);
        // A zero timeout only asks: no value means the child is still running.
        EXPECT_EQ(child->wait(0ms), std::nullopt);
        EXPECT_TRUE(child->running());
        child->terminate();
        // The code is 1 and not 128 plus a signal, which sets a deliberate end apart from a crash.
        // It is available without waiting, so terminate returns only after the child has ended.
        EXPECT_EQ(child->wait(0ms), 1u);
        EXPECT_TRUE(gone(grandchild));
    }
}

TEST_F(ChildProcessTest, DestroyingEndsWhatAnEndedChildLeftBehind)
{
    std::filesystem::path pid_file = folder_ / "orphan.pid";
    std::string error;
    auto child = test::kept(start_process(helper({"orphan", pid_file.string()})), error).value_or(nullptr);
    ASSERT_NE(child, nullptr) << error;
    EXPECT_EQ(child->wait(std::nullopt), 0u);
    int grandchild = wait_for_pid_file(pid_file);
    // Waiting for the child doesn't touch its descendants. They run on until the handle is
    // destroyed, so the handle has to be kept for as long as they are needed.
    EXPECT_FALSE(gone(grandchild));
    child.reset();
    EXPECT_TRUE(gone(grandchild));
}

TEST_F(ChildProcessTest, ProcessesStartedElsewhereAreRecognisedAndAwaited)
{
    std::string error;
    auto child = test::kept(start_process(helper({"sleep"})), error).value_or(nullptr);
    ASSERT_NE(child, nullptr) << error;
    EXPECT_TRUE(platform::process_runs_program(child->pid(), test::process_helper_path()));
    EXPECT_FALSE(platform::process_runs_program(child->pid(), "/bin/sh"));
    EXPECT_FALSE(platform::wait_for_pid_exit(child->pid(), 0ms));
    // The pid is copied first because the handle, and with it pid(), is gone after the reset.
    int pid = child->pid();
    child.reset();
    // With a zero timeout this holds only if the process had already ended when the reset
    // returned.
    EXPECT_TRUE(platform::wait_for_pid_exit(pid, 0ms));
    EXPECT_FALSE(platform::process_runs_program(pid, test::process_helper_path()));
}

}  // namespace
}  // namespace zephrakon::core

namespace zephrakon::core {
namespace {

TEST(ProcessGroupLedger, TheNextStartEndsWhatAnEarlierRunLeftInItsGroups)
{
    test::TempFolder folder;
    ProcessGroupLedger ledger(folder / "process-groups");
    ProcessRequest request;
    request.program = test::process_helper_path();
    request.args = {"orphan", (folder / "orphan.pid").string()};
    // The request holds a plain pointer, so the ledger must outlive the child. Declaring it before
    // the handle ensures that, as locals are destroyed in reverse order.
    request.ledger = &ledger;
    std::string error;
    auto child = test::kept(start_process(request), error).value_or(nullptr);
    ASSERT_NE(child, nullptr) << error;
    ASSERT_EQ(child->wait(std::nullopt), 0u);
    (void)test::wait_until([&] { return std::filesystem::exists(folder / "orphan.pid"); }, std::chrono::seconds(5));
    int grandchild = std::stoi(test::read_text(folder / "orphan.pid"));
    // The child has already ended and been waited for, yet its group stays noted because the
    // orphan may still be in it.
    EXPECT_NE(test::read_text(folder / "process-groups"), "");

    // As if the service had crashed: the handle is never destroyed, a new run reads the file.
    ChildProcess* crashed = child.release();
    // A second ledger on the same path knows only what the file says, as a new process would.
    ProcessGroupLedger next_start(folder / "process-groups");
    next_start.end_leftovers();
    // Either the pid has disappeared or a zombie is left that nobody has reaped yet; both mean the
    // orphan has ended.
    EXPECT_TRUE(platform::wait_for_pid_exit(grandchild, std::chrono::milliseconds(5000)) ||
                platform::read_process_status(grandchild)->state == 'Z');
    EXPECT_FALSE(std::filesystem::exists(folder / "process-groups"));
    // Gives the handle back to its owner so that it is still destroyed, while the first ledger
    // exists.
    child.reset(crashed);
}

// After a crash the kernel may have given a noted group's id to another group: `setsid` makes a
// group whose leader has the noted id but its own start time. Only the noted leader's group ends.
TEST(ProcessGroupLedger, AGroupIdThatAnotherLeaderHoldsIsLeftAlone)
{
    const struct {
        const char* name;
        int noted_offset;  // the noted start time, against the leader's own
        bool ends;
    } rows[] = {
        {"the noted leader is still there", 0, true},
        {"a leader that started later holds the id", -1, false},
        {"a leader that started earlier holds the id", 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        // The pid is written to a temporary file and then renamed, so a reader can't find the file
        // empty. The exec replaces the shell with sleep but keeps the pid and the start time, so
        // the noted values still fit.
        const auto started = test::run_shell_command(
            "setsid -f sh -c 'echo $$ > " + test::shell_quote((folder / "pid.tmp").string()) + " && mv " +
            test::shell_quote((folder / "pid.tmp").string()) + " " + test::shell_quote((folder / "pid").string()) +
            " && exec sleep 60' </dev/null >/dev/null 2>&1");
        ASSERT_EQ(started.exit_code, 0) << started.output;
        const auto leader = test::wait_for_pid_file(folder / "pid", std::chrono::milliseconds(5000));
        ASSERT_TRUE(leader);
        const test::SeenProcess seen = test::SeenProcess::look(*leader);
        ASSERT_TRUE(seen.start_ticks);
        // Confirms that the process leads its group, since the ledger line below uses its pid as
        // the group id.
        ASSERT_EQ(platform::read_process_status(*leader)->group, *leader);
        // The cast turns -1 into the largest 64-bit value, and the unsigned addition wraps round
        // to one less: a start time of 5000 gives 4999.
        const std::uint64_t noted = *seen.start_ticks + static_cast<std::uint64_t>(row.noted_offset);
        // A ledger line holds the boot id, the group leader's pid and its start time. The current
        // boot id is used so that only the start time can make the difference.
        folder.write("process-groups",
                     platform::boot_id() + " " + std::to_string(*leader) + " " + std::to_string(noted) + "\n");

        ProcessGroupLedger(folder / "process-groups").end_leftovers();

        // Ending the group may take a moment to show, so the process is polled for up to five
        // seconds.
        if (row.ends)
            EXPECT_TRUE(test::wait_until([&] { return !seen.runs(); }, std::chrono::milliseconds(5000)));
        else
            EXPECT_TRUE(seen.runs());
        // The file goes in either case. A line that didn't match is dropped too and isn't tried
        // again at the next start.
        EXPECT_FALSE(std::filesystem::exists(folder / "process-groups"));
        // In the rows where the group is spared, the sleep would otherwise run on for up to a
        // minute after the test.
        seen.kill_if_left();
    }
}

}  // namespace
}  // namespace zephrakon::core
