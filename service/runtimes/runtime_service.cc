/*
 * Queues install jobs and works them off one at a time on a single thread, which the first job
 * starts. start_job puts a job into both jobs_, where callers look it up by id, and queue_, from
 * which job_loop takes it and calls run. jobs_mutex_ guards the job states, the queue and the
 * flags that keep installs, removals and the download cleanup apart; it is released during the
 * long work itself. After stop() no new job is taken.
 */
#include "service/runtimes/runtime_service.h"

#include <exception>
#include <system_error>
#include <vector>

#include "core/numbers/version.h"
#include "core/protocol/runtime_codes.h"
#include "core/settings/data_folder.h"
#include "core/system/thread_start.h"
#include "service/runtimes/runtime_removal.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using namespace protocol;

// Counts the running job and cancelled ones that haven't ended yet, not just those in the queue.
constexpr std::size_t MaxUnfinishedJobs = 16;
// Finished jobs are remembered so that job() can still report how they ended; this bounds how
// many.
constexpr std::size_t MaxFinishedJobs = 32;

// The name becomes a folder name and part of messages, so only 1 to 32 lowercase letters, digits
// and hyphens pass: "php" does, "PHP" and "../php" don't.
bool is_runtime_name(std::string_view name)
{
    if (name.empty() || name.size() > 32)
        return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    }
    return true;
}

// What an interrupted download or install left: <file>.part and <name>-<folder>.download.
void remove_leftover_downloads(const fs::path& downloads)
{
    std::error_code error;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator entries(downloads, error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
        const auto extension = entries->path().extension().native();
        if (extension == ".part" || extension == ".download")
            leftovers.push_back(entries->path());
    }
    for (const auto& leftover : leftovers) {
        std::error_code ignored;
        fs::remove_all(leftover, ignored);
    }
}

}  // namespace

RuntimeService::RuntimeService(RuntimeServiceOptions options, std::shared_ptr<HttpTransport> transport)
    : options_(std::move(options))
    , transport_(std::move(transport))
{
    // Done before a job thread can exist, so neither sweep can take a file from a job of this
    // service.
    remove_leftover_runtime_folders(runtimes_folder());
    remove_leftover_downloads(DataFolder(options_.data_folder).downloads());
}

// The thread uses this object's members, so it must have ended before they go. Without a first job
// there is no thread to join.
RuntimeService::~RuntimeService()
{
    stop();
    if (job_thread_.joinable())
        job_thread_.join();
}

std::int64_t RuntimeService::now() const
{
    if (options_.clock)
        return options_.clock();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

fs::path RuntimeService::runtimes_folder() const
{
    return DataFolder(options_.data_folder).runtimes();
}

base::Result<std::int64_t> RuntimeService::start_job(const std::string& name, const std::string& version)
{
    if (!is_runtime_name(name))
        return base::refused(codes::BadParams, "\"" + name + "\" isn't a runtime name such as php, mariadb or node");
    if (!version.empty() && !parse_version(version))
        return base::refused(codes::BadParams, "\"" + version + "\" isn't a version such as 8.5 or 8.5.12");
    if (!transport_)
        return base::refused(codes::DownloadsUnavailable, "downloads aren't available on this platform yet");
    std::lock_guard lock(jobs_mutex_);
    if (stopping_)
        return base::refused(codes::Stopping, "Zephrakon is stopping");
    if (cleaning_downloads_)
        return base::refused(codes::Busy, "Zephrakon is removing leftover downloads; try again in a moment");
    // One pass both looks for an equal request to share and counts the unfinished jobs, so a
    // repeated request gets its id even when the limit is reached.
    std::size_t unfinished = 0;
    for (const auto& [id, job] : jobs_) {
        if (is_finished_state(job->state))
            continue;
        // Versions are compared as text: a second request for php 8.5 joins the first, while php
        // 8.5.12 becomes a job of its own. A cancelled job isn't shared, as the new caller does
        // want the install.
        if (job->name == name && job->requested == version && !job->cancel.load())
            return id;
        ++unfinished;
    }
    if (unfinished >= MaxUnfinishedJobs)
        return base::refused(codes::Busy, "too many installs are waiting; try again when they're done");

    // Started before the job is stored, so a failure leaves no job behind that nobody would run.
    // The new thread can't get past jobs_mutex_ until this call returns.
    if (!thread_started_) {
        auto thread = start_thread([this] { job_loop(); });
        if (!thread)
            return base::refused(codes::Busy,
                                 "Zephrakon couldn't start the install: " + thread.error() + "; try again");
        job_thread_ = std::move(*thread);
        thread_started_ = true;
    }

    auto job = std::make_shared<Job>();
    job->id = next_id_++;
    job->name = name;
    job->requested = version;
    jobs_.emplace(job->id, job);
    queue_.emplace_back(job->id, job);

    // The ids are gathered first because erasing inside the loop over jobs_ would invalidate its
    // iterator.
    std::vector<std::int64_t> finished;
    for (const auto& [id, remembered] : jobs_) {
        if (is_finished_state(remembered->state))
            finished.push_back(id);
    }
    // With 34 finished jobs this erases at positions 0 and 1 and stops at 2, where 34 - 2 is no
    // longer above 32.
    for (std::size_t at = 0; finished.size() - at > MaxFinishedJobs; ++at)
        jobs_.erase(finished[at]);

    jobs_changed_.notify_all();
    return job->id;
}

void RuntimeService::job_loop()
{
    for (;;) {
        // This shared pointer keeps the job alive while it runs, even if start_job drops it from
        // jobs_ right after it finishes.
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(jobs_mutex_);
            jobs_changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                // The state is set directly, because set_job_state would lock jobs_mutex_ a second
                // time on this thread.
                for (auto& [id, waiting] : queue_)
                    waiting->state = "cancelled";
                queue_.clear();
                return;
            }
            job = queue_.front().second;
            queue_.pop_front();
        }
        // An exception leaving the thread's function would end the whole process. Here it fails
        // just this job, and the loop goes on with the next.
        try {
            run(*job);
        } catch (const std::exception& failure) {
            set_job_state(*job, "failed", std::string("unexpected error: ") + failure.what());
        } catch (...) {
            set_job_state(*job, "failed", "unexpected error");
        }
    }
}

// Takes jobs_mutex_, so it must not be called with that lock held. An empty message keeps the one
// already there.
void RuntimeService::set_job_state(Job& job, std::string_view state, std::string_view message)
{
    std::lock_guard lock(jobs_mutex_);
    job.state = state;
    if (!message.empty())
        job.message = message;
}

std::optional<RuntimeJobView> RuntimeService::job(std::int64_t id)
{
    std::lock_guard lock(jobs_mutex_);
    auto found = jobs_.find(id);
    if (found == jobs_.end())
        return std::nullopt;
    const Job& job = *found->second;
    // A copy made under the lock, so the caller can read it while the job goes on changing.
    return RuntimeJobView{job.id,    job.name,     job.requested, job.version,
                          job.state, job.received, job.total,     job.message};
}

bool RuntimeService::cancel(std::int64_t id)
{
    std::lock_guard lock(jobs_mutex_);
    auto found = jobs_.find(id);
    if (found == jobs_.end() || is_finished_state(found->second->state))
        return false;
    // Only asks: the state changes when the job thread notices the flag. A job that is already
    // installing can still end as "done" after a true result.
    found->second->cancel = true;
    return true;
}

base::Result<void> RuntimeService::remove(const std::string& name, const std::string& version)
{
    if (!is_runtime_name(name) || version.empty())
        return base::refused(codes::BadParams, "name a runtime and an installed version, such as php 8.5.12");
    {
        std::lock_guard lock(jobs_mutex_);
        if (cleaning_downloads_)
            return base::refused(codes::Busy, "Zephrakon is removing leftover downloads; try again in a moment");
        // An unfinished install of any version of this runtime blocks the removal, since both work
        // inside the same <runtimes>/<name> folder and remove_runtime deletes that folder once it
        // is empty.
        for (const auto& [id, job] : jobs_) {
            if (job->name == name && !is_finished_state(job->state))
                return base::refused(codes::Busy, "an install of " + name + " is still running");
        }
        // Stands in for the lock during the deletion: busy() and begin_download_cleanup() see the
        // removal, while job() and cancel() needn't wait for it.
        ++removals_;
    }
    auto removed = remove_runtime(runtimes_folder(), name, version);
    {
        std::lock_guard lock(jobs_mutex_);
        --removals_;
    }
    if (!removed)
        return base::refused(codes::NotRemoved, removed.error());
    return base::succeeded();
}

std::optional<fs::path> RuntimeService::install_to_remove(const std::string& name, const std::string& version) const
{
    return removable_install(runtimes_folder(), name, version);
}

bool RuntimeService::busy()
{
    std::lock_guard lock(jobs_mutex_);
    if (removals_ > 0)
        return true;
    for (const auto& [id, job] : jobs_) {
        if (!is_finished_state(job->state))
            return true;
    }
    return false;
}

bool RuntimeService::begin_download_cleanup()
{
    // Checking for work and setting the flag happen under one lock, so no job or removal can begin
    // in between. After a true result end_download_cleanup must follow, or start_job and remove
    // stay refused.
    std::lock_guard lock(jobs_mutex_);
    if (cleaning_downloads_ || removals_ > 0)
        return false;
    for (const auto& [id, job] : jobs_) {
        if (!is_finished_state(job->state))
            return false;
    }
    cleaning_downloads_ = true;
    return true;
}

void RuntimeService::end_download_cleanup()
{
    std::lock_guard lock(jobs_mutex_);
    cleaning_downloads_ = false;
}

// Returns without waiting for the running job; the destructor does that. The notification wakes an
// idle job thread, which then marks the queued jobs as cancelled and ends.
void RuntimeService::stop()
{
    stop_fetch_ = true;
    std::lock_guard lock(jobs_mutex_);
    stopping_ = true;
    for (auto& [id, job] : jobs_)
        job->cancel = true;
    jobs_changed_.notify_all();
}

// "checking", "downloading" and "installing" therefore count as unfinished. A new final state has
// to be added here, or its jobs would block removals and cleanups and use up the limit for good.
bool is_finished_state(std::string_view state)
{
    return state == "done" || state == "failed" || state == "cancelled";
}

}  // namespace zephrakon::service
