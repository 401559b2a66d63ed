#include <system_error>

#include "core/backup/backup_files.h"
#include "core/backup/backup_names.h"
#include "core/backup/job_paths.h"
#include "core/encodings/text_paths.h"
#include "core/files/empty_folder.h"
#include "core/files/file_io.h"
#include "core/protocol/backup_codes.h"
#include "core/settings/data_folder.h"
#include "platform/fs/files.h"
#include "service/backups/backup_leftovers.h"
#include "service/backups/backup_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
namespace codes = protocol::codes;

bool is_folder_or_link_to_one(const fs::path& path)
{
    std::error_code code;
    return fs::is_directory(fs::status(path, code)) && !code;
}

// Why the backup's database isn't restored into a project that has none.
std::string no_database_text(const std::string& name)
{
    return name + " has no database, so the backup's database can't be restored";
}

// Refused with the system's text alone.
base::Result<void> move_folder(const fs::path& from, const fs::path& to)
{
    auto moved = platform::move_without_replace(from, to);
    if (!moved)
        return base::failed(system_error_text(moved.refusal().cause));
    return base::succeeded();
}

// What one restore has done so far, for its closing note and its roll-back.
struct RestoreState {
    bool plan_files = false;
    bool plan_database = false;
    InstallChoice install;
    LocalTime now;
    fs::path saved;        // today's database, kept
    fs::path aside;        // today's files, moved aside
    bool changed = false;  // the project's database is no longer today's
    std::optional<fs::path> unpacked;
    bool switched_off = false;
    std::vector<std::string> problems;  // what went wrong after the restore was made

    // Where today's things are, after every message the restore ends with.
    [[nodiscard]] std::string closing_note() const
    {
        std::string note;
        if (plan_files)
            note += aside.empty() ? " Today's files are where they were."
                                  : " Today's files are in " + shown_path(aside) + ".";
        if (saved.empty())
            note += plan_database ? " Its database wasn't changed." : "";
        else
            note +=
                " Today's database is kept in " + shown_path(saved) + (changed ? "." : ", and is still the project's.");
        return note;
    }
};

}  // namespace

base::Result<std::int64_t> BackupService::restore(const RestoreRequest& request)
{
    if (!is_full_zip_path(request.file) || !is_file_or_link_to_one(request.file))
        return base::refused(codes::BadParams, "the backup must be an existing .zip file, named with its full path");
    if (!request.files && !request.database)
        return base::refused(codes::BadParams,
                             "there's nothing to restore: neither its files nor its database was asked for");
    ZEPH_TRY(const auto project, project_for_request(request.name));
    const auto info = read_backup_info(request.file);
    if (!info)
        return base::refused(codes::NotABackup, info.error());
    if (request.database && !request.files && !info->database)
        return base::refused(codes::NoDatabase, "this backup has no database to restore");
    if (request.database && !request.files && !project.has_database)
        return base::refused(codes::NoDatabase, no_database_text(project.name));
    // A rename or removal of the project must not run under the restore, nor the restore under one.
    ZEPH_TRY(auto hold, hold_for_request(request.name));
    return start_job("restore", request.name, path_to_utf8(request.file), std::move(hold),
                     [this, request](const JobPointer& job) { run_restore(*job, request); });
}

// One restore, step by step: each step either leaves the run to go on or ends the job itself
// (answering false), rolling back what the steps before it did.
class BackupService::RestoreRun {
public:
    RestoreRun(BackupService& service, Job& job, const RestoreRequest& request, const BackupProject& project,
               const BackupInfo& info, bool database_left, RestoreState state, fs::path work)
        : service_(service)
        , job_(job)
        , request_(request)
        , name_(project.name)
        , on_(project.on)
        , info_(info)
        , database_left_(database_left)
        , folder_(project.folder)
        , parent_(folder_.parent_path())
        , work_(std::move(work))
        , state_(std::move(state))
        , note_(service.data_folder_)
    {
    }

    void run()
    {
        if (!unpack() || !check_room() || cancelled_now() || !stop_project() || !save_database() || cancelled_now() ||
            !place_files() || !load_database() || !finish_restored())
            return;
        end_done();
    }

private:
    // Scratch goes and the kept things are named before the end is published, so that a client
    // that sees the end sees all of it.
    void end_with(const std::string& end_state, const std::string& message)
    {
        if (state_.unpacked)
            fs::remove_all(*state_.unpacked, ignored_);
        fs::remove_all(work_, ignored_);
        job_update(job_, [&](Job& fields) {
            fields.saved_database = state_.saved.empty() ? "" : shown_path(state_.saved);
            fields.set_aside = state_.aside.empty() ? "" : shown_path(state_.aside);
        });
        job_finish(job_, end_state, message);
    }

    void switch_back_on()
    {
        if (!state_.switched_off || !is_folder_or_link_to_one(folder_))
            return;
        if (auto switched = service_.hooks_->switch_project(name_, true); !switched)
            state_.problems.push_back(name_ + " couldn't be switched on again (" + switched.error() + ")");
    }

    // Ends as failed (or cancelled) after the project was stopped: on again first, so that the
    // closing note can say whether that worked. Always false, for the step to answer.
    bool fail(const std::string& end_state, std::string message)
    {
        switch_back_on();
        for (const std::string& problem : state_.problems)
            message += " " + problem + ".";
        end_with(end_state, message + state_.closing_note());
        return false;
    }

    bool cancelled_now()
    {
        if (!job_.cancel.load())
            return false;
        fail("cancelled", "cancelled; nothing was changed.");
        return true;
    }

    bool unpack()
    {
        if (!state_.plan_files)
            return true;
        job_step(job_, "Unpacking the files…");
        note_.add_scratch_folder(parent_ / (".zeph-r" + std::to_string(job_.id)));
        auto unpacked = service_.unpack_beside(job_, request_.file, info_, folder_);
        if (unpacked) {
            state_.unpacked = std::move(unpacked).value();
            return true;
        }
        if (!cancelled_now())
            fail("failed", unpacked.error() + "; nothing was changed.");
        return false;
    }

    bool check_room()
    {
        if (!state_.plan_database)
            return true;
        if (auto room = service_.check_database_room(request_.file, info_, work_); !room)
            return fail("failed", room.error() + "; nothing was changed.");
        return true;
    }

    bool stop_project()
    {
        if (!on_)
            return true;
        job_step(job_, "Stopping " + name_ + "…");
        // Noted first: switching on a project that a kill left on changes nothing.
        note_.set_switched_off(name_);
        if (auto switched = service_.hooks_->switch_project(name_, false); !switched)
            return fail("failed", name_ + " couldn't be stopped, so nothing was changed: " + switched.error() + ".");
        state_.switched_off = true;
        return true;
    }

    bool save_database()
    {
        if (!state_.plan_database)
            return true;
        job_update(job_, [](Job& fields) { fields.database = "saving"; });
        job_step(job_, "Saving today's database…");
        if (auto dumped = service_.hooks_->dump_database(name_, work_, job_.cancel); !dumped) {
            if (!cancelled_now())
                fail("failed", "today's database couldn't be saved, so nothing was changed: " + dumped.error() + ".");
            return false;
        }
        const auto kept = keep_file(work_ / "database.sql",
                                    {request_.file.parent_path(), DataFolder(service_.data_folder_).saved_databases()},
                                    name_ + " before restore " + file_time_text(state_.now), "sql");
        if (!kept)
            return fail("failed", "today's database couldn't be kept, so nothing was changed: " + kept.error() + ".");
        state_.saved = *kept;
        note_.set_saved_database(name_, state_.saved);
        job_update(job_, [](Job& fields) { fields.database = "saved"; });
        job_log(job_, "Today's database is kept in " + shown_path(state_.saved));
        return true;
    }

    // Today's folder out of the way: gone when it was empty, else moved aside under a free name.
    bool move_today_aside()
    {
        if (is_missing_or_empty_folder(folder_)) {
            fs::remove(folder_, ignored_);
            note_.set_files_placed(folder_);
            return true;
        }
        const fs::path aside =
            free_file_name(parent_, folder_.filename().string() + " before restore " + file_time_text(state_.now), "");
        note_.set_moved_aside(folder_, aside);
        if (auto moved = move_folder(folder_, aside); !moved) {
            note_.clear_moved_aside();
            return fail("failed",
                        "the project's folder couldn't be moved aside (is a file in it open?), so nothing was "
                        "changed: " +
                            moved.error() + ".");
        }
        state_.aside = aside;
        job_log(job_, "Today's files are in " + shown_path(aside));
        return true;
    }

    bool place_files()
    {
        if (!state_.unpacked)
            return true;
        job_step(job_, "Putting the files in place…");
        if (!move_today_aside())
            return false;
        if (auto moved = move_folder(*state_.unpacked, folder_); !moved) {
            if (!state_.aside.empty() && move_folder(state_.aside, folder_)) {
                state_.aside.clear();
                note_.clear_moved_aside();
            }
            return fail("failed", "the backup's files couldn't be put in place: " + moved.error() + ".");
        }
        state_.unpacked.reset();
        files_placed_ = true;
        job_update(job_, [&](Job& fields) { fields.folder = shown_path(folder_); });
        return true;
    }

    // After a failed load: the backup's files out again and today's back, as far as that goes.
    std::string put_today_files_back()
    {
        if (!files_placed_)
            return "";
        const fs::path away = parent_ / (".zeph-u" + std::to_string(job_.id));
        note_.add_scratch_folder(away);
        if (!move_folder(folder_, away))
            return " The backup's files are still in " + shown_path(folder_) + ".";
        if (!state_.aside.empty() && !move_folder(state_.aside, folder_))
            return " The backup's files are still in " + shown_path(away) + ".";
        state_.aside.clear();
        note_.clear_moved_aside();
        fs::remove_all(away, ignored_);
        return " Today's files are back in place.";
    }

    // After a failed load: today's database back, when the load reached the server.
    std::string load_today_database_back(LoadReached reached)
    {
        // The roll-back itself is never cancelled.
        const std::atomic<bool> never{false};
        if (reached == LoadReached::nothing)
            return " Nothing of it was loaded, so today's database wasn't touched.";
        const auto reloaded = service_.reload_saved_database(name_, state_.saved, work_, never);
        if (reloaded)
            return " Today's database was loaded back.";
        state_.changed = true;
        return " Today's database couldn't be loaded back (" + reloaded.error() + ").";
    }

    bool load_database()
    {
        if (!state_.plan_database)
            return true;
        note_.set_loading();
        LoadReached reached = LoadReached::nothing;
        if (auto loaded = service_.load_from_backup(job_, request_.file, info_, name_, work_, reached); !loaded) {
            const bool was_cancelled = job_.cancel.load();
            std::string notes = put_today_files_back();
            notes += load_today_database_back(reached);
            return fail(was_cancelled ? "cancelled" : "failed",
                        (was_cancelled ? std::string("cancelled while the database was loaded.")
                                       : "the database couldn't be loaded from the backup: " + loaded.error() + ".") +
                            notes);
        }
        state_.changed = true;
        return true;
    }

    // The restore is made: the database's settings written and what the backup left out installed.
    bool finish_restored()
    {
        note_.set_restored(state_.plan_database);
        job_update(job_, [](Job& fields) { fields.cancellable = false; });
        if (state_.plan_database) {
            for (const std::string& problem : service_.write_database_settings(job_, folder_, name_))
                state_.problems.push_back(problem);
            note_.set_settings_written();
        }
        if (!state_.plan_files)
            return true;
        if (state_.install.install) {
            if (auto installed = service_.reinstall_left_out(job_, folder_, info_.left_out); !installed)
                return fail("failed", "the project is restored, but " + installed.error() + ".");
        } else if (!state_.install.not_installed.empty()) {
            job_log(job_, state_.install.not_installed);
        }
        return true;
    }

    void end_done()
    {
        if (database_left_)
            state_.problems.push_back(name_ + " has no database, so the backup's database wasn't restored");
        switch_back_on();
        job_step(job_, "Done");
        // A restore whose project couldn't be switched on again or whose settings files couldn't be
        // updated is done, but says what is left to do.
        std::string message;
        if (!state_.problems.empty()) {
            message = "the project is restored, but";
            for (std::size_t index = 0; index < state_.problems.size(); ++index)
                message += (index == 0 ? " " : "; ") + state_.problems[index];
            message += ".";
        }
        end_with("done", message.empty() ? message : message + state_.closing_note());
    }

    BackupService& service_;
    Job& job_;
    const RestoreRequest& request_;
    const std::string name_;    // the project's
    const bool on_;             // the project was switched on when the job began
    const BackupInfo& info_;    // the backup's own record
    const bool database_left_;  // the backup has a database the project no longer has
    const fs::path folder_;     // the project's folder
    const fs::path parent_;     // where the scratch folders go, beside it
    const fs::path work_;       // the job's working folder in the data folder
    RestoreState state_;        // what is done so far
    std::error_code ignored_;
    LeftoverNote note_;  // what a stop halfway leaves for the next start to finish
    bool files_placed_ = false;
};

void BackupService::run_restore(Job& job, const RestoreRequest& request)
{
    const auto project = project_for_job(job, request.name);
    if (!project)
        return;
    const auto info = read_backup_info(request.file);
    if (!info) {
        job_finish(job, "failed", info.error() + "; nothing was changed");
        return;
    }
    // The project lost its database since the request: a restore of the database alone has
    // nothing left to do, one with the files says what it left.
    const bool database_left = request.database && info->database && !project->has_database;
    if (database_left && !request.files) {
        job_finish(job, "failed", no_database_text(project->name) + "; nothing was changed");
        return;
    }
    if (database_left)
        job_log(job, "The backup's database isn't restored: " + project->name + " has no database");
    RestoreState state;
    state.plan_files = request.files;
    state.plan_database = request.database && info->database && project->has_database;
    state.install = choose_install(request.file, *info, request.install);
    state.now = local_now();
    fs::path work = job_work_folder(data_folder_, job.id);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::create_directories(work, ignored);
    RestoreRun(*this, job, request, *project, *info, database_left, std::move(state), std::move(work)).run();
}

}  // namespace zephrakon::service
