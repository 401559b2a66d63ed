/*
 * Checks how stop_service, ensure_service, start_exe and start_program report success and failure.
 * QuittingService plays a service that answers status and quit in a chosen way, and Lingerer
 * supplies a real process whose pid it can report, so a stop can be tried where the channel closes
 * but the process stays. test::kept takes the returned results and puts a refusal's text in error,
 * which the tests compare word for word.
 */
#include "client/service_control.h"

#include <atomic>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/channel_pair.h"
#include "tests/support/fake_service.h"
#include "tests/support/process_helper.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

// POSIX leaves this declaration to the program; the helper is started with the test's own
// environment.
extern char** environ;

namespace zephrakon::client {
namespace {

using nlohmann::json;

// What the stand-in service does when it is asked to quit.
enum class OnQuit { answer_and_go, answer_and_stay, refuse };

// Answers "status" with `pid` (none: no pid member) and "quit" as told.
class QuittingService {
public:
    QuittingService(std::optional<std::uint32_t> pid, OnQuit on_quit)
        : service_("stop", [this, pid, on_quit](const json& request) {
            if (request["method"] == "status")
                return test::result_reply_for(request, pid ? json{{"pid", *pid}} : json::object());
            if (on_quit == OnQuit::refuse)
                return test::error_reply_for(request, "stopping", "no");
            // Set before the reply is returned, so a caller that has its answer also sees the
            // flag.
            quit_asked_ = true;
            // Asked for ahead of the return, because the reply can only be sent once this handler
            // has returned it.
            if (on_quit == OnQuit::answer_and_go)
                service_.close_channel_after_reply();
            return test::result_reply_for(request, json::object());
        })
    {
    }
    [[nodiscard]] const std::string& instance() const { return service_.instance(); }
    [[nodiscard]] bool quit_asked() const { return quit_asked_; }

private:
    // Must stay above service_: its handler uses the flag, so the flag has to be built first and
    // destroyed last.
    std::atomic<bool> quit_asked_{false};
    test::FakeService service_;
};

// A process the test started, which lingers until it is ended.
class Lingerer {
public:
    Lingerer()
    {
        std::string program = test::process_helper_path().string();
        char mode[] = "sleep";
        char* argv[] = {program.data(), mode, nullptr};
        // posix_spawn returns an error number instead of setting errno. Throwing here also means
        // the destructor doesn't run with pid_ 0, where kill would signal the test's whole process
        // group.
        if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("can't start the helper");
    }
    ~Lingerer()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    [[nodiscard]] std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }

private:
    pid_t pid_ = 0;
};

TEST(StopService, NothingRunningIsStopped)
{
    std::string error;
    EXPECT_TRUE(test::kept(stop_service(test::private_instance("none"), 1000), error));
    EXPECT_EQ(error, "");
}

TEST(StopService, GoneServiceWithoutAProcessToWaitFor)
{
    // With no pid in the status reply, the closed channel alone counts as stopped.
    QuittingService service(std::nullopt, OnQuit::answer_and_go);
    std::string error;
    EXPECT_TRUE(test::kept(stop_service(service.instance(), 10000), error)) << error;
    EXPECT_TRUE(service.quit_asked());
}

TEST(StopService, FailuresAreWorded)
{
    struct Row {
        const char* name;
        OnQuit on_quit;
        bool lingering_process;
        const char* error;
    };
    // A stop needs an accepted quit, a closed channel and, where a pid was reported, an ended
    // process. Each row fails one of these.
    const Row rows[] = {
        {"quit refused", OnQuit::refuse, false, "the service didn't accept the request to quit"},
        {"channel stays", OnQuit::answer_and_stay, false, "the service is still running"},
        {"process lingers", OnQuit::answer_and_go, true, "the service is still running"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Optional because a Lingerer starts its process on construction; it is also declared
        // before service, so the pid stays valid while service reports it.
        std::optional<Lingerer> process;
        if (row.lingering_process)
            process.emplace();
        QuittingService service(process ? std::optional(process->pid()) : std::nullopt, row.on_quit);
        std::string error;
        EXPECT_FALSE(test::kept(stop_service(service.instance(), 500), error));
        EXPECT_EQ(error, row.error);
    }
}

TEST(EnsureService, RunningServiceIsLeftAlone)
{
    auto pair = test::make_channel_pair();
    std::string error;
    EXPECT_EQ(test::kept(ensure_service(pair.instance, 5000), error), EnsureOutcome::already_running);
    EXPECT_EQ(error, "");
}

TEST(EnsureService, NoProgramBesideUs)
{
    // The test program's folder holds no zephrakond.
    std::string error;
    EXPECT_EQ(test::kept(ensure_service(test::private_instance("missing"), 5000), error), std::nullopt);
    EXPECT_EQ(error, "zephrakond wasn't found next to this program");
    EXPECT_EQ(test::kept(ensure_service("Bad Name", 5000), error), std::nullopt);
    EXPECT_EQ(error, "invalid instance name");
}

TEST(StartExe, OnlyExecutableFiles)
{
    test::TempFolder folder;
    auto script = folder.write("run.bat", "echo hi");
    std::string error;
    EXPECT_FALSE(test::kept(start_exe(script, {}, {}), error));
    EXPECT_EQ(error, "only a program can be started");
    // A folder usually has execute permission too, so that bit alone can't tell a program from it.
    EXPECT_FALSE(test::kept(start_exe(folder.path(), {}, {}), error));
    EXPECT_EQ(error, "only a program can be started");
    EXPECT_FALSE(test::kept(start_exe(folder / "missing", {}, {}), error));
    EXPECT_EQ(error, "only a program can be started");

    // A program starts in the folder it is given.
    ASSERT_TRUE(test::kept(start_exe(test::process_helper_path(), {"into", "cwd-report", "cwd"}, folder.path()), error))
        << error;
    (void)test::wait_until([&] { return test::read_text(folder / "cwd-report").ends_with("\n"); },
                           std::chrono::seconds(10));
    // The helper gets the relative name cwd-report, so the file is found here only if it started
    // in folder. The wait for the newline avoids comparing a half-written path.
    EXPECT_EQ(test::read_text(folder / "cwd-report"), folder.path().string() + "\n");
}

TEST(StartProgram, FailureNamesTheFile)
{
    test::TempFolder folder;
    std::string error;
    // Only the file name is reported, without its folder, followed by the system's reason.
    EXPECT_FALSE(test::kept(start_program(folder / "zephrakond", {}), error));
    EXPECT_EQ(error, "can't start zephrakond: No such file or directory");
}

}  // namespace
}  // namespace zephrakon::client
