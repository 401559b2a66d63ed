#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "core/backup/backup_manifest.h"
#include "service/backups/backup_hooks.h"
#include "service/backups/backup_job_view.h"
#include "service/backups/backup_leftovers.h"

// Backups, restores and new projects from backups, each a job on a thread of its own: at most two
// at once and never two for one project. Requests test their input on the request thread and
// answer the job's id; clients poll job and may cancel. Lock order: the service's lock before
// a job's lock; job threads take only their own job's lock, and the hooks run with neither held.
namespace zephrakon::service {

struct BackupRequest {
    std::string name;                                   // the project
    std::filesystem::path to;                           // the .zip to make
    bool database = true;                               // with the project's database
    std::optional<std::vector<std::string>> leave_out;  // dependency folders to leave out; none: those present
};

struct RestoreRequest {
    std::string name;             // the project
    std::filesystem::path file;   // the backup
    bool files = true;            // put its files back
    bool database = true;         // put its database back
    std::optional<bool> install;  // reinstall left-out packages; none: when the backup was made here
};

struct FromBackupRequest {
    std::filesystem::path file;    // the backup
    std::string name;              // the new project's name
    std::filesystem::path folder;  // the folder to make it in
    std::optional<bool> install;
};

// Whether a restore or new project installs what its backup left out, and the log line that says
// why not when it doesn't.
struct InstallChoice {
    bool install = false;
    std::string not_installed;  // empty when there's nothing to say
};

class BackupService {
public:
    struct Job {
        std::int64_t id = 0;
        std::string kind;  // "backup", "restore" or "create"
        std::thread thread;
        std::atomic<bool> cancel{false};  // asked to stop; read by every long step
        // The project's busy mark, which keeps a rename or removal away; let go as the job ends,
        // before its end is seen, so that a client may start the next job at once.
        std::shared_ptr<void> hold;

        std::mutex lock;                // guards every field below
        std::condition_variable ended;  // signalled under `lock` once `state` is no longer "running"
        std::string state = "running";
        std::string step;
        std::deque<std::string> log;  // the newest 400 lines
        std::string project;
        std::string file;    // the .zip, UTF-8
        std::string folder;  // the project folder once known, UTF-8
        std::uint64_t files = 0;
        std::uint64_t total_files = 0;
        std::string database = "none";  // none, saving, saved, loading, loaded
        std::optional<std::uint64_t> size;
        std::string saved_database;
        std::string set_aside;
        std::string error;
        bool cancellable = true;
    };
    using JobPointer = std::shared_ptr<Job>;

    // Takes both over, removes <data>/backups (scratch of an earlier run) and undoes on disk what a
    // stopped run left half done.
    BackupService(std::filesystem::path data_folder, std::unique_ptr<BackupHooks> hooks);
    BackupService(const BackupService&) = delete;
    BackupService& operator=(const BackupService&) = delete;
    ~BackupService();  // stop

    // Each tests the request, then starts its job: the job id, or the refusal.
    [[nodiscard]] base::Result<std::int64_t> backup(const BackupRequest& request);
    [[nodiscard]] base::Result<std::int64_t> restore(const RestoreRequest& request);
    [[nodiscard]] base::Result<std::int64_t> create(const FromBackupRequest& request);

    // Asks a running, cancellable job to stop; false for an unknown id or any other job.
    [[nodiscard]] bool cancel(std::int64_t id);
    // The job's status, none for an id that isn't kept. With a wait, a running job's status is
    // taken once it has ended or the wait is over, whichever comes first: a client learns of the
    // end at once without asking over and over.
    [[nodiscard]] std::optional<BackupJobView> job(std::int64_t id,
                                                   std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Finishes on a thread of its own what the stopped run's jobs left for the hooks: a restore's
    // database loaded back and its project switched on again, a new project's stray folder removed
    // or its database loaded. Called once, when the hooks can reach everything; no job starts for
    // such a project until its turn is done.
    void finish_interrupted_jobs();
    // Refuses every later start, flags every job (and the finishing above) and waits for their threads.
    void stop();

    [[nodiscard]] const std::filesystem::path& data_folder() const { return data_folder_; }

    // Progress calls of the job bodies; each takes the job's lock for its own duration only.
    static void job_step(Job& job, const std::string& text);
    static void job_log(Job& job, const std::string& text);
    static void job_update(Job& job, const std::function<void(Job&)>& change);
    static void job_finish(Job& job, const std::string& state, const std::string& text);
    [[nodiscard]] static bool job_cancelled(Job& job);

private:
    using Body = std::function<void(const JobPointer&)>;
    [[nodiscard]] base::Result<std::int64_t> start_job(const std::string& kind, const std::string& project,
                                                       const std::string& file, std::shared_ptr<void> hold, Body body);
    static void let_go_of_project(Job& job);

    // The request tests every kind shares: the registered project, and the hold that keeps a
    // rename or removal of it away for the job's life.
    [[nodiscard]] base::Result<BackupProject> project_for_request(const std::string& name);
    [[nodiscard]] base::Result<std::shared_ptr<void>> hold_for_request(const std::string& name);
    // The project looked up again when the job begins; none after finishing the job as failed.
    [[nodiscard]] std::optional<BackupProject> project_for_job(Job& job, const std::string& name);

    void run_backup(Job& job, const BackupRequest& request);
    void run_restore(Job& job, const RestoreRequest& request);
    class RestoreRun;  // one restore's steps (restore_job.cc)
    void run_create(Job& job, const FromBackupRequest& request);

    // Shared by restore and create.
    [[nodiscard]] base::Result<std::filesystem::path> unpack_beside(Job& job, const std::filesystem::path& zip,
                                                                    const core::BackupInfo& info,
                                                                    const std::filesystem::path& target);
    [[nodiscard]] base::Result<void> check_database_room(const std::filesystem::path& zip, const core::BackupInfo& info,
                                                         const std::filesystem::path& folder);
    // Whether a load got as far as the server: a dump refused while it streams leaves the
    // project's database as it was.
    enum class LoadReached { nothing, server };
    // `reached` says, also when the load fails, how far it got.
    [[nodiscard]] base::Result<void> load_from_backup(Job& job, const std::filesystem::path& zip,
                                                      const core::BackupInfo& info, const std::string& project,
                                                      const std::filesystem::path& work, LoadReached& reached);
    [[nodiscard]] std::string load_target_database(const std::string& project);
    [[nodiscard]] base::Result<void> reload_saved_database(const std::string& project,
                                                           const std::filesystem::path& kept,
                                                           const std::filesystem::path& work,
                                                           const std::atomic<bool>& cancel);
    // Writes the login into .env and wp-config.php; what couldn't be written, one text each.
    std::vector<std::string> write_database_settings(Job& job, const std::filesystem::path& folder,
                                                     const std::string& project);
    [[nodiscard]] base::Result<void> reinstall_left_out(Job& job, const std::filesystem::path& folder,
                                                        const std::vector<std::string>& left_out);
    // As `asked`, else only when the backup was made here and is as it was made: installing runs
    // scripts that any of its files may hold.
    [[nodiscard]] InstallChoice choose_install(const std::filesystem::path& zip, const core::BackupInfo& info,
                                               std::optional<bool> asked) const;
    [[nodiscard]] std::optional<std::uint64_t> free_space_of(const std::filesystem::path& path) const;

    // What finish_interrupted_jobs does for one note; false when it was stopped and the note stays.
    [[nodiscard]] bool finish_interrupted(const InterruptedJob& interrupted, const std::filesystem::path& work);
    [[nodiscard]] bool finish_restore(const InterruptedJob& interrupted, const BackupProject& project,
                                      const std::filesystem::path& work);
    void finish_settings(const std::string& name, const std::filesystem::path& folder);
    [[nodiscard]] bool finish_create(const InterruptedJob& interrupted, const std::optional<BackupProject>& project,
                                     const std::filesystem::path& work);
    void note(const std::string& text) const;

    std::filesystem::path data_folder_;
    std::unique_ptr<BackupHooks> hooks_;  // never null
    std::mutex lock_;                     // guards jobs_, next_id_ and stopping_
    std::map<std::int64_t, JobPointer> jobs_;
    std::int64_t next_id_ = 1;
    bool stopping_ = false;
    std::set<std::string> finishing_;  // projects whose interrupted job is still being finished

    std::vector<InterruptedJob> interrupted_;  // what the constructor found for the hooks
    JobPointer finisher_;                      // the finishing's progress record and cancel flag
    std::thread finishing_thread_;
};

}  // namespace zephrakon::service
