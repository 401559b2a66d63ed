/*
 * Runs a resolved tool as a child process and polls it on the calling thread until it exits, is
 * cancelled or exceeds its time limit. step_request merges plan and step into the start request;
 * run_tool_step blocks throughout, so a cancel has to come from another thread or from on_poll.
 */
#include "core/runtimes/tool_step.h"

#include "core/processes/child_process.h"

namespace zephrakon::core {

namespace {

ProcessRequest step_request(const ToolStep& step)
{
    ProcessRequest request;
    request.program = step.plan.program;
    request.args = step.plan.args;
    // The plan's arguments must stay in front: they hold the script or phar that the step's
    // arguments are meant for.
    request.args.insert(request.args.end(), step.args.begin(), step.args.end());
    request.working_dir = step.working_dir;
    request.env_set = step.plan.env;
    request.env_set.emplace_back("COMPOSER_NO_INTERACTION", "1");
    request.env_set.emplace_back("NO_COLOR", "1");
    request.env_set.emplace_back("npm_config_color", "false");
    request.log_file = step.log_file;
    request.ledger = step.ledger;
    return request;
}

}  // namespace

std::string tool_step_line(std::string_view tool, const std::vector<std::string>& args)
{
    std::string text = "$ " + std::string(tool);
    // For npm with the arguments run and my app, the line reads: $ npm run "my app".
    for (const std::string& arg : args)
        text += arg.find(' ') == std::string::npos ? " " + arg : " \"" + arg + "\"";
    return text;
}

base::Result<ToolStepOutcome> run_tool_step(const ToolStep& step, const std::atomic<bool>& cancel,
                                            const std::function<void()>& on_poll)
{
    ZEPH_TRY(auto started_child, start_process(step_request(step)));
    const std::unique_ptr<ChildProcess> child = std::move(started_child);
    const auto started = std::chrono::steady_clock::now();
    // A child that ends within this first wait counts as exited, even with `cancel` already set,
    // and on_poll never runs.
    std::optional<std::uint32_t> exit_code = child->wait(ToolStepPoll);
    while (!exit_code) {
        if (on_poll)
            on_poll();
        // Tested after on_poll, so a flag set there works in the same turn, and before the limit,
        // so cancelling wins when both apply. The 0 returned here is no exit code.
        if (cancel.load()) {
            child->terminate();
            return ToolStepOutcome{ToolStepEnd::cancelled, 0};
        }
        if (std::chrono::steady_clock::now() - started > ToolStepLimit) {
            child->terminate();
            return ToolStepOutcome{ToolStepEnd::timed_out, 0};
        }
        exit_code = child->wait(ToolStepPoll);
    }
    return ToolStepOutcome{ToolStepEnd::exited, *exit_code};
}

}  // namespace zephrakon::core
