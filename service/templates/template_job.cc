/*
 * Changes and reads a job's texts, each function under the job's lock, so the job's thread can
 * write while other threads poll.
 */
#include "service/templates/template_job.h"

namespace zephrakon::service {

namespace {

void add_line_locked(TemplateJob& job, std::string_view text)
{
    job.log.emplace_back(text);
    // Trimmed after the append: with 400 lines held, the 401st goes in and the oldest goes out.
    while (job.log.size() > MaxJobLines)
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
    // State and error change under one lock, so a poll can't see the new state with the old error.
    job.state = state;
    job.error = error;
}

bool job_running(TemplateJob& job)
{
    const std::lock_guard guard(job.lock);
    return job.state == "running";
}

TemplateJobView template_job_view(TemplateJob& job)
{
    const std::lock_guard guard(job.lock);
    return TemplateJobView{job.id,     job.state,   job.step, {job.log.begin(), job.log.end()},
                           job.folder, job.project, job.error};
}

}  // namespace zephrakon::service
