/*
 * Keeps the table of jobs from admission to removal. start_job admits a job under the service's
 * lock and gives it a thread; the body reports back through the job_* calls, which take the job's
 * own lock, and clients read that record through job. Cancelling only raises a flag that the body
 * has to look at itself. A finished job stays in the table with its outcome until a later
 * start_job clears the oldest ones away. Destruction goes through stop, which joins the threads
 * before the members they use are gone.
 */
#include "service/backups/backup_service.h"

#include <system_error>
#include <vector>

#include "core/backup/display_text.h"
#include "core/protocol/backup_codes.h"
#include "core/protocol/keys.h"
#include "core/settings/data_folder.h"
#include "service/backups/backup_leftovers.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace codes = protocol::codes;

constexpr std::size_t MaxLogLines = 400;
constexpr std::size_t KeptFinishedJobs = 8;
constexpr int MaxRunningJobs = 2;

std::string busy_with_job_text(const std::string& project)
{
    return project + " is being backed up or restored; try again when that's done";
}

}  // namespace

BackupService::BackupService(std::filesystem::path data_folder, std::unique_ptr<BackupHooks> hooks)
    : data_folder_(std::move(data_folder))
    , hooks_(std::move(hooks))
{
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(data_folder_).backup_work(), ignored);
    // The projects are marked in finishing_ before the constructor returns, so start_job refuses
    // them even in the time before finish_interrupted_jobs is called. No lock is taken, as no
    // other thread knows the object yet.
    interrupted_ = clear_leftovers(data_folder_);
    for (const InterruptedJob& interrupted : interrupted_)
        finishing_.insert(interrupted.project);
}

BackupService::~BackupService()
{
    stop();
}

// The text is put in its display form before the lock is taken, which keeps the locked part short.
// A step goes into the log as well; with 400 lines held, the 401st pushes the oldest out.
void BackupService::job_step(Job& job, const std::string& text)
{
    const std::string line = display_text(text);
    std::lock_guard hold(job.lock);
    job.step = line;
    job.log.push_back(line);
    while (job.log.size() > MaxLogLines)
        job.log.pop_front();
}

void BackupService::job_log(Job& job, const std::string& text)
{
    const std::string line = display_text(text);
    std::lock_guard hold(job.lock);
    job.log.push_back(line);
    while (job.log.size() > MaxLogLines)
        job.log.pop_front();
}

void BackupService::job_update(Job& job, const std::function<void(Job&)>& change)
{
    std::lock_guard hold(job.lock);
    change(job);
}

// Moving out of job.hold leaves it null, so a second call, such as the one start_job's thread
// makes after a body that has finished its job, releases nothing.
void BackupService::let_go_of_project(Job& job)
{
    std::shared_ptr<void> hold;
    {
        std::lock_guard job_hold(job.lock);
        hold = std::move(job.hold);
    }
    // Released outside the job's lock: the registry takes its own.
    hold.reset();
}

void BackupService::job_finish(Job& job, const std::string& state, const std::string& text)
{
    let_go_of_project(job);
    const std::string error = display_text(text);
    std::lock_guard hold(job.lock);
    job.state = state;
    job.error = error;
    job.ended.notify_all();
}

// Answering true also ends the job, so the caller must return without calling job_finish. The lock
// is dropped in between because let_go_of_project takes the same mutex, which isn't recursive.
bool BackupService::job_cancelled(Job& job)
{
    {
        std::lock_guard hold(job.lock);
        if (!job.cancel.load() || !job.cancellable)
            return false;
    }
    let_go_of_project(job);
    std::lock_guard hold(job.lock);
    job.state = "cancelled";
    job.error = "cancelled";
    job.ended.notify_all();
    return true;
}

base::Result<std::int64_t> BackupService::start_job(const std::string& kind, const std::string& project,
                                                    const std::string& file, std::shared_ptr<void> hold, Body body)
{
    std::lock_guard service_hold(lock_);
    if (stopping_)
        return base::refused(codes::Stopping, "Zephrakon is stopping");
    // jobs_ is ordered by id and ids only grow, so this lists the oldest finished job first.
    std::vector<std::int64_t> finished;
    int running = 0;
    for (const auto& [id, job] : jobs_) {
        std::lock_guard job_hold(job->lock);
        if (job->state != "running") {
            finished.push_back(id);
        } else if (job->project == project) {
            return base::refused(codes::Busy, busy_with_job_text(project));
        } else {
            ++running;
        }
    }
    if (finishing_.contains(project))
        return base::refused(codes::Busy, busy_with_job_text(project));
    if (running >= MaxRunningJobs)
        return base::refused(codes::Busy, "two backups are already running; try again when one is done");
    // With ten finished jobs, 10 - 0 and 10 - 1 exceed 8, so the two lowest ids go, and 10 - 2
    // ends the loop. Each thread is joined first, since destroying a joinable std::thread
    // terminates the process.
    for (std::size_t index = 0; finished.size() - index > KeptFinishedJobs; ++index) {
        const auto old = jobs_.find(finished[index]);
        if (old->second->thread.joinable())
            old->second->thread.join();
        jobs_.erase(old);
    }
    auto job = std::make_shared<Job>();
    job->id = next_id_++;
    job->kind = kind;
    job->project = project;
    job->file = file;
    job->hold = std::move(hold);
    try {
        // The thread may run before the job is in jobs_, but lock_ is held until it is, so no
        // client sees the gap. The lambda's own pointer keeps the record alive for as long as the
        // thread runs.
        job->thread = std::thread([job, body = std::move(body)] {
            try {
                body(job);
            } catch (const std::exception& failure) {
                job_finish(*job, "failed", std::string("something went wrong: ") + failure.what());
            } catch (...) {
                job_finish(*job, "failed", "something went wrong");
            }
            let_go_of_project(*job);
        });
    } catch (const std::system_error&) {
        return base::refused(codes::Busy, "Zephrakon couldn't start the job; try again");
    }
    jobs_[job->id] = job;
    return job->id;
}

base::Result<BackupProject> BackupService::project_for_request(const std::string& name)
{
    auto project = hooks_->lookup_project(name);
    if (!project)
        return base::refused(codes::UnknownProject, project.error());
    return project;
}

base::Result<std::shared_ptr<void>> BackupService::hold_for_request(const std::string& name)
{
    auto hold = hooks_->hold_project(name);
    if (hold)
        return hold;
    std::string error = hold.error();
    // The project's own running job holds it, or what a stopped job left of it is being finished:
    // that is what the user needs to hear.
    std::lock_guard service_hold(lock_);
    if (finishing_.contains(name))
        error = busy_with_job_text(name);
    for (const auto& [id, job] : jobs_) {
        std::lock_guard job_hold(job->lock);
        if (job->state == "running" && job->project == name)
            error = busy_with_job_text(name);
    }
    return base::refused(codes::Busy, error);
}

std::optional<BackupProject> BackupService::project_for_job(Job& job, const std::string& name)
{
    auto project = hooks_->lookup_project(name);
    if (!project) {
        job_finish(job, "failed", project.error());
        return std::nullopt;
    }
    return std::move(project).value();
}

bool BackupService::cancel(std::int64_t id)
{
    std::lock_guard hold(lock_);
    const auto found = jobs_.find(id);
    if (found == jobs_.end())
        return false;
    Job& job = *found->second;
    std::lock_guard job_hold(job.lock);
    if (job.state != "running" || !job.cancellable)
        return false;
    // Tested and set under one hold of the job's lock, so job_update can't clear cancellable in
    // between.
    job.cancel = true;
    return true;
}

std::optional<BackupJobView> BackupService::job(std::int64_t id, std::chrono::milliseconds wait)
{
    JobPointer job;
    {
        std::lock_guard hold(lock_);
        const auto found = jobs_.find(id);
        if (found == jobs_.end())
            return std::nullopt;
        job = found->second;
    }
    // lock_ is released by now, so a long wait doesn't hold up other requests, and the shared
    // pointer keeps the job alive should start_job drop it meanwhile. wait_for gives up the job's
    // lock while it sleeps, so the job can go on reporting.
    std::unique_lock job_hold(job->lock);
    job->ended.wait_for(job_hold, wait, [&] { return job->state != "running"; });
    return BackupJobView{.id = job->id,
                         .kind = job->kind,
                         .state = job->state,
                         .step = job->step,
                         .project = job->project,
                         .file = job->file,
                         .files = job->files,
                         .total_files = job->total_files,
                         .database = job->database,
                         .log = std::vector<std::string>(job->log.begin(), job->log.end()),
                         .cancellable = job->cancellable && job->state == "running",
                         .size = job->size,
                         .folder = job->folder,
                         .saved_database = job->saved_database,
                         .set_aside = job->set_aside,
                         .error = job->error};
}

void BackupService::stop()
{
    // The threads are joined from a copy of the table once lock_ is free. stopping_ is set in the
    // same locked section, so no job can be added that the copy lacks. Jobs that can't be
    // cancelled are flagged too, but job_cancelled answers false for them. A second call finds
    // nothing left to join.
    std::vector<JobPointer> jobs;
    {
        std::lock_guard hold(lock_);
        stopping_ = true;
        for (const auto& [id, job] : jobs_) {
            job->cancel = true;
            jobs.push_back(job);
        }
        if (finisher_)
            finisher_->cancel = true;
    }
    if (finishing_thread_.joinable())
        finishing_thread_.join();
    for (const JobPointer& job : jobs)
        if (job->thread.joinable())
            job->thread.join();
}

}  // namespace zephrakon::service
