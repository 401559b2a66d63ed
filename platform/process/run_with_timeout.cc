/*
 * Turns a TimedRun into a SpawnRequest, starts it through spawn_child and waits on the child once.
 * The overload taking a path and arguments only fills a TimedRun and passes it on.
 */
#include "platform/process/run_with_timeout.h"

#include <system_error>

#include "platform/process/child_process.h"

namespace zephrakon::platform {

base::Result<std::uint32_t> run_with_timeout(const TimedRun& run)
{
    std::string file_name = run.program.filename().string();
    SpawnRequest request;
    request.program = run.program.string();
    // The full path becomes argv[0], so args of "-v" give an argv of the path, then "-v".
    request.argv.push_back(request.program);
    request.argv.insert(request.argv.end(), run.args.begin(), run.args.end());
    request.environment = run.environment ? *run.environment : current_environment();
    // With an error_code, current_path gives an empty path instead of throwing when the folder
    // can't be read.
    std::error_code no_folder;
    request.working_dir = std::filesystem::current_path(no_folder).string();
    request.stdin_fd = run.stdin_fd;
    request.stdout_fd = run.stdout_fd;
    request.stderr_fd = run.stderr_fd;
    auto child = spawn_child(request);
    if (!child)
        return base::failed("can't start " + file_name);
    // Tests whether wait gave a code, not the code's value, so an exit code of 0 also returns
    // here.
    if (auto code = (*child)->wait(run.limit))
        return *code;
    // Its group goes with it, so nothing the program started keeps running either.
    (*child)->terminate();
    return base::Refusal{std::string(), file_name + " didn't finish in time",
                         std::make_error_code(std::errc::timed_out)};
}

base::Result<std::uint32_t> run_with_timeout(const std::filesystem::path& program, const std::vector<std::string>& args,
                                             std::uint32_t timeout_ms, const std::vector<std::string>* environment)
{
    TimedRun run;
    run.program = program;
    run.args = args;
    run.limit = std::chrono::milliseconds(timeout_ms);
    // Null leaves the optional unset, which selects the caller's environment; a pointer to an
    // empty vector selects an empty one.
    if (environment)
        run.environment = *environment;
    return run_with_timeout(run);
}

}  // namespace zephrakon::platform
