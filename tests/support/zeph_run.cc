#include "tests/support/zeph_run.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

// zeph itself in place of the shell that redirects its streams, so a signal reaches zeph.
std::unique_ptr<core::ChildProcess> start_zeph(const std::filesystem::path& outputs,
                                               const std::filesystem::path& folder, const std::string& arguments,
                                               const std::vector<std::pair<std::string, std::string>>& environment)
{
    core::ProcessRequest request;
    request.program = "/bin/sh";
    request.raw_args = "exec " + core::shell_quote(ZEPHRAKON_BUILD_DIR "/bin/zeph") + " " + arguments +
        " </dev/null >" + core::shell_quote((outputs / "out").string()) + " 2>" +
        core::shell_quote((outputs / "err").string());
    request.working_dir = folder;
    request.env_set = environment;
    request.log_file = outputs / "log";
    std::string error;
    auto child = test::kept(core::start_process(request), error).value_or(nullptr);
    EXPECT_TRUE(child) << error;
    return child;
}

// Whether SIGINT still waits to be delivered to process `pid`; false once it has ended.
bool interrupt_pending(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    bool pending = false;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("State:") && line.find('Z') != std::string::npos)
            return false;
        // Hexadecimal signal masks; SIGINT is bit 1.
        if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:"))
            pending = pending || (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGINT - 1))) != 0;
    }
    return pending;
}

ZephRun finish_zeph(core::ChildProcess* child, const std::filesystem::path& outputs)
{
    ZephRun run;
    // A bound for a zeph that hangs, not a measure: a sanitized restore on a loaded machine takes
    // well over a minute.
    if (child)
        run.code = child->wait(std::chrono::seconds(300));
    run.out = read_text(outputs / "out");
    run.err = read_text(outputs / "err");
    return run;
}

}  // namespace

ZephRun run_zeph(const std::filesystem::path& scratch, const std::filesystem::path& folder,
                 const std::string& arguments, const std::vector<std::pair<std::string, std::string>>& environment)
{
    const auto child = start_zeph(scratch, folder, arguments, environment);
    return finish_zeph(child.get(), scratch);
}

RunningZeph::RunningZeph(const std::filesystem::path& folder, const std::string& arguments,
                         const std::vector<std::pair<std::string, std::string>>& environment)
    : child_(start_zeph(outputs_.path(), folder, arguments, environment))
{
}

void RunningZeph::interrupt()
{
    if (!child_)
        return;
    const int pid = child_->pid();
    ::kill(pid, SIGINT);
    EXPECT_TRUE(wait_until([pid] { return !interrupt_pending(pid); }, std::chrono::seconds(10)))
        << "zeph didn't take its Ctrl+C";
}

ZephRun RunningZeph::finish()
{
    return finish_zeph(child_.get(), outputs_.path());
}

std::string RunningZeph::output() const
{
    return read_text(outputs_ / "out");
}

}  // namespace zephrakon::test
