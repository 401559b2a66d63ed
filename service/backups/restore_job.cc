#include <system_error>

#include "core/backup/backup_files.h"
#include "core/backup/backup_names.h"
#include "core/backup/job_paths.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/protocol/backup_codes.h"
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

bool move_folder(const fs::path& from, const fs::path& to, std::string& error)
{
    platform::SystemError failure;
    if (platform::move_without_replace(from, to, failure))
        return true;
    error = system_error_text(failure.code);
    return false;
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

std::optional<std::int64_t> BackupService::restore(const RestoreRequest& request, ServiceRefusal& refusal)
{
    if (!is_full_zip_path(request.file) || !is_file_or_link_to_one(request.file)) {
        refusal = {std::string(codes::BadParams), "the backup must be an existing .zip file, named with its full path"};
        return std::nullopt;
    }
    if (!request.files && !request.database) {
        refusal = {std::string(codes::BadParams),
                   "there's nothing to restore: neither its files nor its database was asked for"};
        return std::nullopt;
    }
    const auto project = project_for_request(request.name, refusal);
    if (!project)
        return std::nullopt;
    std::string error;
    const auto info = read_backup_info(request.file, error);
    if (!info) {
        refusal = {std::string(codes::NotABackup), error};
        return std::nullopt;
    }
    if (request.database && !request.files && !info->database) {
        refusal = {std::string(codes::NoDatabase), "this backup has no database to restore"};
        return std::nullopt;
    }
    if (request.database && !request.files && !project->has_database) {
        refusal = {std::string(codes::NoDatabase), no_database_text(project->name)};
        return std::nullopt;
    }
    // A rename or removal of the project must not run under the restore, nor the restore under one.
    std::shared_ptr<void> hold;
    if (!hold_for_request(request.name, hold, refusal))
        return std::nullopt;
    return start_job(
        "restore", request.name, path_to_utf8(request.file), std::move(hold),
        [this, request](const JobPointer& job) { run_restore(*job, request); }, refusal);
}

void BackupService::run_restore(Job& job, const RestoreRequest& request)
{
    const auto project = project_for_job(job, request.name);
    if (!project)
        return;
    std::string error;
    const std::string& name = project->name;
    const auto info = read_backup_info(request.file, error);
    if (!info) {
        job_finish(job, "failed", error + "; nothing was changed");
        return;
    }
    RestoreState state;
    state.plan_files = request.files;
    state.plan_database = request.database && info->database && project->has_database;
    // The project lost its database since the request: a restore of the database alone has
    // nothing left to do, one with the files says what it left.
    const bool database_left = request.database && info->database && !project->has_database;
    if (database_left && !request.files) {
        job_finish(job, "failed", no_database_text(name) + "; nothing was changed");
        return;
    }
    if (database_left)
        job_log(job, "The backup's database isn't restored: " + name + " has no database");
    state.install = choose_install(request.file, *info, request.install);
    state.now = local_now();
    const fs::path work = job_work_folder(data_folder_, job.id);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::create_directories(work, ignored);
    const fs::path folder = project->folder;
    const fs::path parent = folder.parent_path();
    LeftoverNote note(data_folder_);

    // Scratch goes and the kept things are named before the end is published, so that a client
    // that sees the end sees all of it.
    const auto end_with = [&](const std::string& end_state, const std::string& message) {
        if (state.unpacked)
            fs::remove_all(*state.unpacked, ignored);
        fs::remove_all(work, ignored);
        job_update(job, [&](Job& fields) {
            fields.saved_database = state.saved.empty() ? "" : shown_path(state.saved);
            fields.set_aside = state.aside.empty() ? "" : shown_path(state.aside);
        });
        job_finish(job, end_state, message);
    };
    const auto switch_back_on = [&] {
        if (!state.switched_off || !hooks_.switch_project || !is_folder_or_link_to_one(folder))
            return;
        std::string switch_error;
        if (!hooks_.switch_project(name, true, switch_error))
            state.problems.push_back(name + " couldn't be switched on again (" + switch_error + ")");
    };
    // Ends as failed (or cancelled) after the project was stopped: on again first, so that the
    // closing note can say whether that worked.
    const auto fail = [&](const std::string& end_state, std::string message) {
        switch_back_on();
        for (const std::string& problem : state.problems)
            message += " " + problem + ".";
        end_with(end_state, message + state.closing_note());
    };
    const auto cancelled_now = [&] {
        if (!job.cancel.load())
            return false;
        fail("cancelled", "cancelled; nothing was changed.");
        return true;
    };

    if (state.plan_files) {
        job_step(job, "Unpacking the files…");
        note.add_scratch_folder(parent / (".zeph-r" + std::to_string(job.id)));
        state.unpacked = unpack_beside(job, request.file, *info, folder, error);
        if (!state.unpacked) {
            if (!cancelled_now())
                fail("failed", error + "; nothing was changed.");
            return;
        }
    }
    if (state.plan_database && !check_database_room(request.file, *info, work, error)) {
        fail("failed", error + "; nothing was changed.");
        return;
    }
    if (cancelled_now())
        return;
    if (project->on && hooks_.switch_project) {
        job_step(job, "Stopping " + name + "…");
        // Noted first: switching on a project that a kill left on changes nothing.
        note.set_switched_off(name);
        if (!hooks_.switch_project(name, false, error)) {
            fail("failed", name + " couldn't be stopped, so nothing was changed: " + error + ".");
            return;
        }
        state.switched_off = true;
    }
    if (state.plan_database) {
        job_update(job, [](Job& fields) { fields.database = "saving"; });
        job_step(job, "Saving today's database…");
        if (!hooks_.dump_database || !hooks_.dump_database(name, work, job.cancel, error)) {
            if (!cancelled_now())
                fail("failed", "today's database couldn't be saved, so nothing was changed: " + error + ".");
            return;
        }
        const auto kept = keep_file(work / "database.sql", {request.file.parent_path(), data_folder_ / "backups-saved"},
                                    name + " before restore " + file_time_text(state.now), "sql", error);
        if (!kept) {
            fail("failed", "today's database couldn't be kept, so nothing was changed: " + error + ".");
            return;
        }
        state.saved = *kept;
        note.set_saved_database(name, state.saved);
        job_update(job, [](Job& fields) { fields.database = "saved"; });
        job_log(job, "Today's database is kept in " + shown_path(state.saved));
    }
    if (cancelled_now())
        return;
    bool files_placed = false;
    if (state.unpacked) {
        job_step(job, "Putting the files in place…");
        if (missing_or_empty_folder(folder)) {
            fs::remove(folder, ignored);
            note.set_files_placed(folder);
        } else {
            const fs::path aside =
                free_file_name(parent, folder.filename().string() + " before restore " + file_time_text(state.now), "");
            note.set_moved_aside(folder, aside);
            if (!move_folder(folder, aside, error)) {
                note.clear_moved_aside();
                fail("failed",
                     "the project's folder couldn't be moved aside (is a file in it open?), so nothing was "
                     "changed: " +
                         error + ".");
                return;
            }
            state.aside = aside;
            job_log(job, "Today's files are in " + shown_path(aside));
        }
        if (!move_folder(*state.unpacked, folder, error)) {
            std::string ignored_error;
            if (!state.aside.empty() && move_folder(state.aside, folder, ignored_error)) {
                state.aside.clear();
                note.clear_moved_aside();
            }
            fail("failed", "the backup's files couldn't be put in place: " + error + ".");
            return;
        }
        state.unpacked.reset();
        files_placed = true;
        job_update(job, [&](Job& fields) { fields.folder = shown_path(folder); });
    }
    if (state.plan_database) {
        note.set_loading();
        LoadReached reached = LoadReached::nothing;
        if (!load_from_backup(job, request.file, *info, name, work, reached, error)) {
            const bool was_cancelled = job.cancel.load();
            std::string notes;
            if (files_placed) {
                const fs::path away = parent / (".zeph-u" + std::to_string(job.id));
                note.add_scratch_folder(away);
                std::string move_error;
                if (!move_folder(folder, away, move_error)) {
                    notes += " The backup's files are still in " + shown_path(folder) + ".";
                } else if (!state.aside.empty() && !move_folder(state.aside, folder, move_error)) {
                    notes += " The backup's files are still in " + shown_path(away) + ".";
                } else {
                    state.aside.clear();
                    note.clear_moved_aside();
                    fs::remove_all(away, ignored);
                    notes += " Today's files are back in place.";
                }
            }
            // The roll-back itself is never cancelled.
            const std::atomic<bool> never{false};
            std::string reload_error;
            if (reached == LoadReached::nothing) {
                notes += " Nothing of it was loaded, so today's database wasn't touched.";
            } else if (reload_saved_database(name, state.saved, work, never, reload_error)) {
                notes += " Today's database was loaded back.";
            } else {
                state.changed = true;
                notes += " Today's database couldn't be loaded back (" + reload_error + ").";
            }
            fail(was_cancelled ? "cancelled" : "failed",
                 (was_cancelled ? std::string("cancelled while the database was loaded.")
                                : "the database couldn't be loaded from the backup: " + error + ".") +
                     notes);
            return;
        }
        state.changed = true;
    }
    note.set_restored(state.plan_database);
    job_update(job, [](Job& fields) { fields.cancellable = false; });
    if (state.plan_database) {
        for (const std::string& problem : write_database_settings(job, folder, name))
            state.problems.push_back(problem);
        note.set_settings_written();
    }
    if (state.plan_files) {
        if (state.install.install) {
            if (!reinstall_left_out(job, folder, info->left_out, error)) {
                fail("failed", "the project is restored, but " + error + ".");
                return;
            }
        } else if (!state.install.not_installed.empty()) {
            job_log(job, state.install.not_installed);
        }
    }
    if (database_left)
        state.problems.push_back(name + " has no database, so the backup's database wasn't restored");
    switch_back_on();
    job_step(job, "Done");
    // A restore whose project couldn't be switched on again or whose settings files couldn't be
    // updated is done, but says what is left to do.
    std::string message;
    if (!state.problems.empty()) {
        message = "the project is restored, but";
        for (std::size_t index = 0; index < state.problems.size(); ++index)
            message += (index == 0 ? " " : "; ") + state.problems[index];
        message += ".";
    }
    end_with("done", message.empty() ? message : message + state.closing_note());
}

}  // namespace zephrakon::service
