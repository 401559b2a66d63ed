/*
 * Checks a request for a new project, starts a thread for it and keeps the job in a map for
 * polling, cancelling and pruning. The name and folders are checked without a lock; create then
 * holds lock_ from the stopping test to the map insertion, so the limits and the new entry agree.
 * The thread runs job_main, which does the work, removes the working folder and reports the end
 * last. Job threads must stay off lock_, since pruning joins them while holding it.
 */
#include "service/templates/template_service.h"

#include <exception>
#include <system_error>
#include <vector>

#include "core/encodings/text_paths.h"
#include "core/files/empty_folder.h"
#include "core/names/database_names.h"
#include "core/projects/project_names.h"
#include "core/projects/template_use.h"
#include "core/protocol/template_codes.h"

namespace zephrakon::service {
using namespace core;

namespace fs = std::filesystem;

namespace {

namespace codes = protocol::codes;

// Finished jobs kept for polling; the oldest go first.
constexpr std::size_t KeptFinishedJobs = 8;
constexpr std::size_t MaxRunningJobs = 2;

// A relative path, or one starting with //, is turned down before the disk is asked. The error
// code makes a missing or unreadable folder give false instead of an exception.
bool usable_parent(const fs::path& parent)
{
    const std::string text = parent.native();
    if (!parent.is_absolute() || text.starts_with("//"))
        return false;
    std::error_code error;
    return fs::is_directory(parent, error);
}

// First of all, since the name becomes a path only once it is known to be a project name.
std::optional<base::Refusal> check_name(const CreateRequest& request)
{
    if (const auto reason = check_project_name(request.name))
        return base::refused(codes::BadName, "the name " + request.name + " can't be used: " + *reason);
    if (is_phpmyadmin_name(request.name))
        return base::refused(codes::BadName, request.name + ".localhost is kept for phpMyAdmin; choose another name");
    return std::nullopt;
}

std::optional<base::Refusal> check_request(const CreateRequest& request, const fs::path& target)
{
    if (!usable_parent(request.parent))
        return base::refused(codes::BadFolder,
                             "the folder to make it in must be an existing full path on this computer");
    if (!is_missing_or_empty_folder(target))
        return base::refused(codes::FolderExists, path_to_utf8(target) + " already exists and isn't an empty folder");
    // One unknown key refuses the whole request; an empty map passes.
    for (const auto& [key, version] : request.versions) {
        if (key != "php" && key != "node" && key != "python" && key != "database" && key != "web")
            return base::refused(codes::BadParams, "versions take php, node, python, database and web");
    }
    return std::nullopt;
}

// A failed removal is ignored, so it doesn't change how the job ends, but files may then stay
// behind.
void remove_job_folder(const fs::path& folder)
{
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace

TemplateService::TemplateService(fs::path data_folder, std::unique_ptr<TemplateHooks> hooks, ProcessGroupLedger* ledger)
    : data_folder_(std::move(data_folder))
    , hooks_(std::move(hooks))
    , ledger_(ledger)
{
}

// Job threads use this object, and destroying a joinable std::thread ends the process, so they are
// joined before the members go.
TemplateService::~TemplateService()
{
    stop();
}

base::Result<std::int64_t> TemplateService::create(const CreateRequest& request)
{
    if (auto refused = check_name(request))
        return std::move(*refused);
    const fs::path target = request.parent / utf8_to_path(request.name);
    if (auto refused = check_request(request, target))
        return std::move(*refused);
    const std::string folder = path_to_utf8(target);
    const std::lock_guard guard(lock_);
    if (stopping_)
        return base::refused(codes::Stopping, "Zephrakon is stopping");
    if (cleaning_)
        return base::refused(codes::Busy, "Zephrakon is removing leftover downloads; try again in a moment");
    ZEPH_TRY_VOID(admit_locked(folder));
    auto job = std::make_shared<TemplateJob>(next_id_++, folder);
    try {
        // The thread holds its own copies of the job pointer and the request, so the caller's
        // request may go once create returns.
        job->thread = std::thread([this, job, request] { job_main(job, request); });
    } catch (const std::system_error&) {
        // The job isn't in the map yet, so it is simply dropped; its id stays used up.
        return base::refused(codes::Busy, "Zephrakon couldn't start the job; try again");
    }
    jobs_.emplace(job->id, job);
    return job->id;
}

base::Result<void> TemplateService::admit_locked(const std::string& folder)
{
    // The map is ordered by id, so this list runs from the oldest job to the newest, which the
    // pruning below relies on.
    std::vector<std::int64_t> finished;
    std::size_t running = 0;
    for (const auto& [id, job] : jobs_) {
        const std::lock_guard job_guard(job->lock);
        if (job->state != "running") {
            finished.push_back(id);
            continue;
        }
        ++running;
        // Linux names keep their case, so the folders compare byte for byte.
        if (job->folder == folder)
            return base::refused(codes::FolderExists, folder + " is already being made");
    }
    if (running >= MaxRunningJobs)
        return base::refused(codes::Busy, "a new project is still being made; try again when it's done");
    // With ten finished jobs, indexes 0 and 1 are pruned (10 and 9 are more than 8) and index 2
    // ends the loop, leaving eight.
    for (std::size_t index = 0; finished.size() - index > KeptFinishedJobs; ++index) {
        const auto found = jobs_.find(finished[index]);
        // A finished job's thread may still be returning from finish_job. It must be joined before
        // the entry is erased, and the wait is short because the state is set last.
        if (found->second->thread.joinable())
            found->second->thread.join();
        jobs_.erase(found);
    }
    return base::succeeded();
}

std::optional<TemplateJobView> TemplateService::job(std::int64_t id)
{
    std::shared_ptr<TemplateJob> job;
    {
        const std::lock_guard guard(lock_);
        const auto found = jobs_.find(id);
        if (found == jobs_.end())
            return std::nullopt;
        // The shared pointer keeps the job alive after lock_ is released, even if it is pruned
        // before its view is copied.
        job = found->second;
    }
    return template_job_view(*job);
}

bool TemplateService::cancel(std::int64_t id)
{
    const std::lock_guard guard(lock_);
    const auto found = jobs_.find(id);
    if (found == jobs_.end())
        return false;
    // Held over the test and the flag, so the job can't finish in between and true means it was
    // still running when asked.
    const std::lock_guard job_guard(found->second->lock);
    if (found->second->state != "running")
        return false;
    found->second->cancel = true;
    return true;
}

bool TemplateService::any_running()
{
    const std::lock_guard guard(lock_);
    for (const auto& [id, job] : jobs_)
        if (job_running(*job))
            return true;
    return false;
}

bool TemplateService::begin_cleaning()
{
    const std::lock_guard guard(lock_);
    // Looking for running jobs and setting the mark happen under the lock create holds, so no job
    // can slip in between.
    for (const auto& [id, job] : jobs_)
        if (job_running(*job))
            return false;
    if (cleaning_)
        return false;
    cleaning_ = true;
    return true;
}

void TemplateService::end_cleaning()
{
    const std::lock_guard guard(lock_);
    cleaning_ = false;
}

void TemplateService::stop()
{
    // The jobs are copied out so that the joins happen without lock_, and polls are still answered
    // while the threads wind down.
    std::vector<std::shared_ptr<TemplateJob>> jobs;
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
        for (const auto& [id, job] : jobs_) {
            job->cancel = true;
            jobs.push_back(job);
        }
    }
    for (const auto& job : jobs)
        if (job->thread.joinable())
            job->thread.join();
}

void TemplateService::job_main(const std::shared_ptr<TemplateJob>& job, const CreateRequest& request)
{
    // Filled in by run as it goes, so the folder is known here even when run throws. An exception
    // leaving the thread would end the process, hence the catch-all below.
    std::optional<fs::path> job_folder;
    JobEnd end;
    try {
        end = run(*job, request, job_folder);
    } catch (const std::exception& failure) {
        end = {"failed", std::string("something went wrong: ") + failure.what()};
    } catch (...) {
        end = {"failed", "something went wrong"};
    }
    // The working folder goes before the end is told: a client that sees the job finished, and
    // the leftover clean-up that then may start, find nothing of it left.
    if (job_folder)
        remove_job_folder(*job_folder);
    finish_job(*job, end.state, end.error);
}

}  // namespace zephrakon::service
