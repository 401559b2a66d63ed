#include "service/templates/template_steps.h"

#include <chrono>

#include "core/encodings/text_paths.h"
#include "core/processes/child_process.h"
#include "core/projects/template_use.h"
#include "core/runtimes/tool_resolution.h"
#include "service/templates/output_reader.h"

namespace zephrakon::service {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(250);
constexpr auto kStepLimit = std::chrono::minutes(20);

std::string command_line_text(const TemplateStep& step, const std::vector<std::string>& args)
{
    std::string text = "$ " + step.tool;
    for (const std::string& arg : args)
        text += " " + quote_for_display(arg);
    return text;
}

ProcessRequest step_request(const LaunchPlan& plan, const std::vector<std::string>& args, const StepPlace& place,
                            std::size_t number)
{
    ProcessRequest request;
    request.program = plan.program;
    request.args = plan.args;
    request.args.insert(request.args.end(), args.begin(), args.end());
    request.working_dir = place.target;
    request.env_set = plan.env;
    request.env_set.emplace_back("COMPOSER_NO_INTERACTION", "1");
    request.env_set.emplace_back("NO_COLOR", "1");
    request.env_set.emplace_back("npm_config_color", "false");
    request.log_file = place.job_folder / ("step-" + std::to_string(number) + ".log");
    request.ledger = place.ledger;
    return request;
}

JobEnd failed(std::string message)
{
    return {"failed", std::move(message)};
}

// Follows one started step to its end; nothing when it exited with code 0.
std::optional<JobEnd> follow_step(TemplateJob& job, const TemplateStep& step, ChildProcess& child, OutputReader& reader,
                                  const StepPlace& place)
{
    const auto started = std::chrono::steady_clock::now();
    std::optional<std::uint32_t> exit_code = child.wait(kPoll);
    while (!exit_code) {
        reader.pump();
        if (job.cancel.load()) {
            child.terminate();
            return JobEnd{"cancelled", "cancelled." + place.folder_note};
        }
        if (std::chrono::steady_clock::now() - started > kStepLimit) {
            child.terminate();
            return failed(step.tool + " ran for 20 minutes without finishing and was stopped." + place.folder_note);
        }
        exit_code = child.wait(kPoll);
    }
    reader.finish();
    if (*exit_code != 0)
        return failed(step.tool + " ended with exit code " + std::to_string(static_cast<std::int32_t>(*exit_code)) +
                      "." + place.folder_note);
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
        std::string error;
        const auto plan = resolve_tool(step.tool, place.job_folder, place.data_folder, error);
        if (!plan)
            return failed(step.tool + ": " + error + place.folder_note);
        const std::vector<std::string> args = expand_placeholders(step.args, target_text, place.name);
        set_job_step(job, command_line_text(step, args));
        const ProcessRequest request = step_request(*plan, args, place, index + 1);
        const std::unique_ptr<ChildProcess> child = start_process(request, error);
        if (!child)
            return failed(step.tool + " didn't start: " + error + place.folder_note);
        OutputReader reader(request.log_file, job);
        if (auto end = follow_step(job, step, *child, reader, place))
            return end;
    }
    return std::nullopt;
}

}  // namespace zephrakon::service
