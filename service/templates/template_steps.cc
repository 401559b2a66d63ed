/*
 * Turns a template's steps into tool runs, one after the other, and gives back either nothing or
 * the end the job should report. For each step the tool is resolved, the placeholders are filled
 * in, the command line becomes the job's step, and the tool's output file is read into the log
 * while it runs. The first step that doesn't exit with 0 ends the sequence; a template without
 * steps succeeds.
 */
#include "service/templates/template_steps.h"

#include "core/encodings/text_paths.h"
#include "core/projects/template_use.h"
#include "core/runtimes/tool_resolution.h"
#include "core/runtimes/tool_step.h"
#include "service/templates/output_reader.h"

namespace zephrakon::service {
using namespace core;

namespace {

JobEnd failed(std::string message)
{
    return {"failed", std::move(message)};
}

// Runs one step, its output lines passed into the job's log as they come; nothing when it exited
// with code 0.
std::optional<JobEnd> run_step(TemplateJob& job, const TemplateStep& step, LaunchPlan plan,
                               std::vector<std::string> args, const StepPlace& place, std::size_t number)
{
    ToolStep run{std::move(plan), std::move(args), place.target,
                 place.job_folder / ("step-" + std::to_string(number) + ".log"), place.ledger};
    // The reader follows the same file the step writes to, and pump is called during the run, so
    // lines reach the log before the tool ends.
    OutputReader reader(run.log_file, job);
    const auto outcome = run_tool_step(run, job.cancel, [&reader] { reader.pump(); });
    if (!outcome)
        return failed(step.tool + " didn't start: " + outcome.error() + place.folder_note);
    if (outcome->end == ToolStepEnd::cancelled)
        return JobEnd{"cancelled", "cancelled." + place.folder_note};
    if (outcome->end == ToolStepEnd::timed_out)
        return failed(step.tool + " ran for 20 minutes without finishing and was stopped." + place.folder_note);
    // Reads what was written after the last pump, before the exit code is judged, so a failing
    // tool's last lines are logged too.
    reader.finish();
    if (outcome->exit_code != 0)
        return failed(step.tool + " ended with exit code " +
                      std::to_string(static_cast<std::int32_t>(outcome->exit_code)) + "." + place.folder_note);
    return std::nullopt;
}

}  // namespace

std::optional<JobEnd> run_template_steps(TemplateJob& job, const ProjectTemplate& project_template,
                                         const StepPlace& place)
{
    const std::string target_text = path_to_utf8(place.target);
    for (std::size_t index = 0; index < project_template.steps.size(); ++index) {
        const TemplateStep& step = project_template.steps[index];
        if (job.cancel.load())
            return JobEnd{"cancelled", "cancelled"};
        // Resolved just before its own step, so a tool that can't be found ends the job only after
        // the earlier steps have run.
        const auto plan = resolve_tool(step.tool, place.job_folder, place.data_folder);
        if (!plan)
            return failed(step.tool + ": " + plan.error() + place.folder_note);
        std::vector<std::string> args = expand_placeholders(step.args, target_text, place.name);
        // Must come before run_step, which takes the arguments by move.
        set_job_step(job, tool_step_line(step.tool, args));
        if (auto end = run_step(job, step, *plan, std::move(args), place, index + 1))
            return end;
    }
    return std::nullopt;
}

}  // namespace zephrakon::service
