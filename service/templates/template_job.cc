#include "service/templates/template_job.h"

#include "core/protocol/keys.h"

namespace zephrakon::service {

namespace {

namespace keys = core::protocol::keys;

void add_line_locked(TemplateJob& job, std::string_view text)
{
    job.log.emplace_back(text);
    while (job.log.size() > kMaxJobLines)
        job.log.pop_front();
}

}  // namespace

void set_job_step(TemplateJob& job, std::string_view text)
{
    const std::lock_guard guard(job.lock);
    job.step = text;
    add_line_locked(job, text);
}

void add_job_line(TemplateJob& job, std::string_view text)
{
    const std::lock_guard guard(job.lock);
    add_line_locked(job, text);
}

void set_job_progress(TemplateJob& job, std::string_view text)
{
    const std::lock_guard guard(job.lock);
    job.step = text;
}

void finish_job(TemplateJob& job, std::string_view state, std::string_view error)
{
    const std::lock_guard guard(job.lock);
    job.state = state;
    job.error = error;
}

bool job_running(TemplateJob& job)
{
    const std::lock_guard guard(job.lock);
    return job.state == "running";
}

nlohmann::json template_job_json(TemplateJob& job)
{
    const std::lock_guard guard(job.lock);
    nlohmann::json answer = {{keys::Id, job.id},
                             {keys::State, job.state},
                             {keys::Step, job.step},
                             {keys::Log, nlohmann::json(job.log)},
                             {keys::Folder, job.folder}};
    if (!job.project.empty())
        answer[keys::Project] = job.project;
    if (!job.error.empty())
        answer[keys::Error] = job.error;
    return answer;
}

}  // namespace zephrakon::service
