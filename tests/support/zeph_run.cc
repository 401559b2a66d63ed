#include "tests/support/zeph_run.h"

#include <chrono>
#include <csignal>

#include <gtest/gtest.h>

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
    auto child = core::start_process(request, error);
    EXPECT_TRUE(child) << error;
    return child;
}

ZephRun finish_zeph(core::ChildProcess* child, const std::filesystem::path& outputs)
{
    ZephRun run;
    if (child)
        run.code = child->wait(std::chrono::seconds(60));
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
    if (child_)
        ::kill(child_->pid(), SIGINT);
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
