/*
 * Makes a new project out of a backup. create turns down bad input on the caller's thread, then
 * hands run_create to start_job. That unpacks the files beside the target, moves them into place,
 * installs left-out packages if chosen, registers the folder and loads the database last, since
 * the load needs the registered name. Once the move is made, a failure or a cancel leaves the
 * target folder where it is.
 */
#include <system_error>

#include "core/backup/backup_files.h"
#include "core/backup/job_paths.h"
#include "core/encodings/text_paths.h"
#include "core/files/empty_folder.h"
#include "core/files/file_io.h"
#include "core/names/database_names.h"
#include "core/projects/project_names.h"
#include "core/protocol/backup_codes.h"
#include "platform/fs/files.h"
#include "service/backups/backup_leftovers.h"
#include "service/backups/backup_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
namespace codes = protocol::codes;

}  // namespace

base::Result<std::int64_t> BackupService::create(const FromBackupRequest& request)
{
    if (const auto reason = check_project_name(request.name))
        return base::refused(codes::BadName, "the name " + request.name + " can't be used: " + *reason);
    if (is_phpmyadmin_name(request.name))
        return base::refused(codes::BadName, request.name + ".localhost is kept for phpMyAdmin; choose another name");
    if (!is_full_zip_path(request.file) || !is_file_or_link_to_one(request.file))
        return base::refused(codes::BadParams, "the backup must be an existing .zip file, named with its full path");
    // A path such as //host/share can count as absolute, so the second test is what turns it away.
    if (!request.folder.is_absolute() || request.folder.string().starts_with("//"))
        return base::refused(codes::BadParams, "the folder to make it in must be a full path on this computer");
    std::error_code code;
    fs::create_directories(request.folder, code);
    // create_directories also answers false for a folder that is there already, so its answer
    // isn't read; the status, which follows links, decides.
    if (!fs::is_directory(fs::status(request.folder, code)))
        return base::refused(codes::BadFolder, "can't make " + shown_path(request.folder));
    const fs::path target = request.folder / request.name;
    if (!is_missing_or_empty_folder(target))
        return base::refused(codes::FolderExists, shown_path(target) + " already exists and isn't an empty folder");
    if (hooks_->lookup_project(request.name))
        return base::refused(codes::NameTaken, "there's already a project called " + request.name);
    // Read here only to refuse a bad file at once. run_create reads it again, as the file may have
    // changed by the time the job runs.
    if (auto info = read_backup_info(request.file); !info)
        return base::refused(codes::NotABackup, info.error());
    // There is nothing registered to hold yet, hence the null. start_job still keeps two jobs for
    // one new name apart, as it compares the requested name. The request is copied because the
    // reference may be gone before the thread is done with it.
    return start_job("create", request.name, path_to_utf8(request.file), nullptr,
                     [this, request](const JobPointer& job) { run_create(*job, request); });
}

void BackupService::run_create(Job& job, const FromBackupRequest& request)
{
    const auto info = read_backup_info(request.file);
    if (!info) {
        job_finish(job, "failed", info.error());
        return;
    }
    const InstallChoice install = choose_install(request.file, *info, request.install);
    const fs::path target = request.folder / request.name;
    const std::string shown_target = shown_path(target);
    const std::string tail = " The folder " + shown_target + " is left as it is.";
    job_update(job, [&](Job& fields) { fields.folder = shown_target; });
    const fs::path work = job_work_folder(data_folder_, job.id);
    std::error_code ignored;
    // Ids start at 1 again in each run, so a folder of the same name may be left from before; its
    // files mustn't mix with this job's.
    fs::remove_all(work, ignored);
    fs::create_directories(work, ignored);
    LeftoverNote note(data_folder_);
    const auto finish_here = [&](const std::string& state, const std::string& message) {
        fs::remove_all(work, ignored);
        job_finish(job, state, message);
    };

    job_step(job, "Unpacking the files…");
    // Noted before it exists, so a kill during the unpacking still finds it named. For job 7 it is
    // .zeph-r7 beside the target.
    note.add_scratch_folder(request.folder / (".zeph-r" + std::to_string(job.id)));
    const auto unpacked = unpack_beside(job, request.file, *info, target);
    if (!unpacked) {
        fs::remove_all(work, ignored);
        // job_cancelled ends the job itself when it answers true, so finish_here can't be used:
        // the job would be finished twice.
        if (!job_cancelled(job))
            job_finish(job, "failed", unpacked.error());
        return;
    }
    if (auto room = info->database ? check_database_room(request.file, *info, work) : base::succeeded(); !room) {
        fs::remove_all(*unpacked, ignored);
        finish_here("failed", room.error());
        return;
    }
    // Tested again because unpacking takes time, and something may have been put there since
    // create looked.
    if (!is_missing_or_empty_folder(target)) {
        fs::remove_all(*unpacked, ignored);
        finish_here("failed", shown_target + " already exists and isn't an empty folder");
        return;
    }
    // Clears an empty target out of the way of the move. fs::remove doesn't delete a folder that
    // has something in it, so a file that lands there after the test is kept.
    fs::remove(target, ignored);
    // Noted first: a kill before the project is registered leaves a folder the next start removes.
    note.set_new_project(request.name, target, request.file);
    if (auto moved = platform::move_without_replace(*unpacked, target); !moved) {
        fs::remove_all(*unpacked, ignored);
        finish_here("failed", "couldn't make " + shown_target + ": " + system_error_text(moved.refusal().cause));
        return;
    }
    if (install.install) {
        if (auto installed = reinstall_left_out(job, target, info->left_out); !installed) {
            // A cancel makes the install fail too, so the flag tells the two endings apart.
            if (job.cancel.load())
                finish_here("cancelled", "cancelled." + tail);
            else
                finish_here("failed", installed.error() + "." + tail);
            return;
        }
    } else if (!install.not_installed.empty()) {
        job_log(job, install.not_installed);
    }
    if (job.cancel.load()) {
        finish_here("cancelled", "cancelled." + tail);
        return;
    }
    job_step(job, "Adding the project…");
    const auto registered = hooks_->register_project(target, request.name);
    if (!registered) {
        finish_here("failed", "couldn't add the project: " + registered.error() + "." + tail);
        return;
    }
    // From here the job goes by the name the registration answered, which is what start_job and
    // hold_for_request compare when they look for a busy project.
    job_update(job, [&](Job& fields) { fields.project = *registered; });
    if (info->database) {
        LoadReached reached = LoadReached::nothing;
        if (auto loaded = load_from_backup(job, request.file, *info, *registered, work, reached); !loaded) {
            finish_here(job.cancel.load() ? "cancelled" : "failed",
                        "the project was made, but its database couldn't be loaded from the backup (" + loaded.error() +
                            "): it's empty.");
            return;
        }
        (void)write_database_settings(job, target, *registered);
        // Comes after both the load and the settings, as this mark in the note stands for the two
        // together.
        note.set_loaded();
    }
    job_update(job, [](Job& fields) { fields.cancellable = false; });
    job_step(job, "Done");
    finish_here("done", "");
}

}  // namespace zephrakon::service
