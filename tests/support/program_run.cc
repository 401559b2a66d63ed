/*
 * Starts programs for tests with a controlled environment and, in run_program(), collects their
 * exit code and output. start_program() leaves the child running and hands its ownership to the
 * caller; run_program() builds on it and waits.
 */
#include "tests/support/program_run.h"

#include <chrono>
#include <stdexcept>

#include "platform/fs/open_files.h"
#include "platform/process/child_process.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {

std::unique_ptr<platform::ChildProcess> start_program(const std::filesystem::path& program,
                                                      const std::vector<std::string>& args,
                                                      const std::vector<std::pair<std::string, std::string>>& env,
                                                      int stdout_fd, int stderr_fd)
{
    platform::SpawnRequest request;
    request.program = program.string();
    // By convention the first argument is the program itself; the caller's arguments follow.
    request.argv.push_back(request.program);
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    // Settings meant for the test run don't reach the program; a ZEPHRAKON_ variable gets there
    // only through `env`, added below.
    for (const std::string& entry : platform::current_environment())
        if (!entry.starts_with("ZEPHRAKON_"))
            request.environment.push_back(entry);
    for (const auto& [name, value] : env)
        request.environment.push_back(name + "=" + value);
    request.working_dir = std::filesystem::current_path().string();
    request.stdout_fd = stdout_fd;
    request.stderr_fd = stderr_fd;
    auto child = platform::spawn_child(request);
    if (!child)
        throw std::runtime_error(child.error());
    return std::move(*child);
}

ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::string>>& env, std::chrono::milliseconds limit)
{
    // Output goes to files rather than pipes, so a talkative program can't block on a full pipe
    // while nobody reads.
    TempFolder streams;
    auto out = platform::open_for_append(streams / "out");
    auto err = platform::open_for_append(streams / "err");
    if (!out || !err)
        throw std::runtime_error("can't make the output files");
    auto child = start_program(program, args, env, out->get(), err->get());

    ProgramRun run;
    // When the limit passes without a code, exit_code keeps its initial value.
    if (auto code = child->wait(limit))
        run.exit_code = static_cast<int>(*code);
    // Must come before the reads, so that leftover processes don't add output after the files are
    // read.
    child.reset();  // ends whatever is left of its group
    run.out = read_text(streams / "out");
    run.err = read_text(streams / "err");
    return run;
}

}  // namespace zephrakon::test
