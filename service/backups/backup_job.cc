/*
 * Makes a project's backup: a bad request is refused at once, and the packing then runs as a job.
 * backup() checks the target, the project and the folders to leave out, takes the hold and passes
 * run_backup to start_job. run_backup lists the files, dumps the database into a work folder when
 * wanted, writes the archive under a .part name and renames it once it is whole. A job that fails
 * or is cancelled while packing therefore leaves the requested name untouched.
 */
#include <system_error>

#include "core/backup/backup_files.h"
#include "core/backup/backup_names.h"
#include "core/backup/backup_seal.h"
#include "core/backup/backup_zip.h"
#include "core/backup/computer_id.h"
#include "core/backup/job_paths.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/protocol/backup_codes.h"
#include "core/protocol/database_codes.h"
#include "platform/fs/files.h"
#include "service/backups/backup_leftovers.h"
#include "service/backups/backup_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
namespace codes = protocol::codes;

constexpr std::size_t ShownUnkeptNames = 5;

// The record the backup's manifest is written from; write_backup_zip seals it.
BackupInfo manifest_for(const fs::path& data_folder, const BackupProject& project,
                        const std::vector<std::string>& left_out, bool with_database)
{
    BackupInfo info;
    info.name = project.name;
    info.date = backup_time_text(local_now());
    info.made_by = "0.1.0";
    auto computer = computer_id(data_folder);
    // An id that can't be read doesn't stop the backup; the manifest then carries an empty one.
    info.computer = computer ? std::move(computer).value() : "";
    info.versions = backup_versions(project.folder);
    info.left_out = left_out;
    info.database = with_database;
    return info;
}

// With 7 unkept names the line gives the count 7, the first five names and an ellipsis, so a long
// list can't flood the job's log.
void log_unkept(BackupService::Job& job, const FileList& list)
{
    if (list.unkept.empty())
        return;
    std::string shown;
    for (std::size_t index = 0; index < list.unkept.size() && index < ShownUnkeptNames; ++index)
        shown += (index == 0 ? "" : ", ") + list.unkept[index];
    if (list.unkept.size() > ShownUnkeptNames)
        shown += ", …";
    BackupService::job_log(job,
                           "Left out " + std::to_string(list.unkept.size()) +
                               " files or folders whose names a backup can't keep as they are: " + shown);
}

}  // namespace

base::Result<std::int64_t> BackupService::backup(const BackupRequest& request)
{
    if (!is_full_zip_path(request.to))
        return base::refused(codes::BadParams, "the backup is a .zip file, named with its full path");
    ZEPH_TRY(const auto project, project_for_request(request.name));
    // An archive in there would count among the project's files and be packed by the next backup.
    if (is_inside_folder(request.to, project.folder))
        return base::refused(codes::BadParams, "the backup can't be saved inside the project's own folder");
    if (request.leave_out)
        for (const std::string& folder : *request.leave_out)
            if (!is_dependency_folder(folder))
                return base::refused(codes::BadParams, "only vendor, node_modules and .venv can be left out");
    // Taken after the checks, so a request refused by them never holds the project.
    ZEPH_TRY(auto hold, hold_for_request(request.name));
    return start_job("backup", request.name, path_to_utf8(request.to), std::move(hold),
                     [this, request](const JobPointer& job) { run_backup(*job, request); });
}

void BackupService::run_backup(Job& job, const BackupRequest& request)
{
    const auto project = project_for_job(job, request.name);
    if (!project)
        return;
    // No list in the request means that the dependency folders present in the project are left
    // out; an empty list means that none are.
    const std::vector<std::string> left_out = request.leave_out.value_or(present_dependency_folders(project->folder));
    job_step(job, "Listing the files…");
    const auto listed = collect_files(project->folder, left_out);
    if (!listed) {
        job_finish(job, "failed", listed.error());
        return;
    }
    const FileList& list = *listed;
    job_update(job, [&](Job& fields) { fields.total_files = list.entries.size(); });
    if (job_cancelled(job))
        return;
    const fs::path work = job_work_folder(data_folder_, job.id);
    std::error_code ignored;
    // Whatever already lies at this job's path goes first, so an old dump can't end up in the
    // archive.
    fs::remove_all(work, ignored);
    fs::create_directories(work, ignored);
    std::optional<fs::path> dump;
    const bool with_database = request.database && project->has_database;
    if (with_database) {
        job_update(job, [](Job& fields) { fields.database = "saving"; });
        job_step(job, "Saving the database…");
        if (auto dumped = hooks_->dump_database(project->name, work, job.cancel); !dumped) {
            fs::remove_all(work, ignored);
            // A dump that stopped because of the cancel flag isn't reported as a failure.
            if (!job_cancelled(job))
                job_finish(job, "failed", "the database couldn't be saved: " + dumped.error());
            return;
        }
        dump = work / "database.sql";
        job_update(job, [](Job& fields) { fields.database = "saved"; });
    }
    const BackupInfo info = manifest_for(data_folder_, *project, left_out, with_database);
    auto sealing = seal_key(data_folder_);
    // Without a key the backup is still written; write_backup_zip then gets nullopt.
    const auto key = sealing ? std::optional<std::string>(std::move(sealing).value()) : std::nullopt;
    fs::create_directories(request.to.parent_path(), ignored);
    // For shop.zip this is shop.zip.part in the same folder, which keeps the final rename on one
    // volume.
    const fs::path part = request.to.parent_path() / (request.to.filename().string() + ".part");
    // The note is saved before the archive is begun, so if the process dies while packing,
    // clear_leftovers can find and remove the part file. On the ordinary ways out, the note's
    // destructor deletes it.
    LeftoverNote note(data_folder_);
    note.add_partial_archive(part);
    job_step(job, "Packing the files…");
    // The false returned after a cancel is how the cancel reaches the packing.
    const auto progress = [&job](std::uint64_t files) {
        job_update(job, [files](Job& fields) { fields.files = files; });
        return !job.cancel.load();
    };
    if (auto written = write_backup_zip(part, list.entries, info, dump, progress, key); !written) {
        fs::remove(part, ignored);
        fs::remove_all(work, ignored);
        if (written.refusal().code == codes::Cancelled || job_cancelled(job))
            job_finish(job, "cancelled", "cancelled");
        else
            job_finish(job, "failed", written.error());
        return;
    }
    fs::remove_all(work, ignored);
    // The part file is kept when the rename fails, because it is a whole backup and the message
    // tells where it is. The note goes on this return too, so no later start removes the file.
    if (auto renamed = platform::replace_file(part, request.to); !renamed) {
        job_finish(job, "failed",
                   "the backup was made as " + shown_path(part) +
                       " but couldn't be renamed: " + system_error_text(renamed.refusal().cause));
        return;
    }
    const std::uintmax_t size = fs::file_size(request.to, ignored);
    // file_size has just set the error code, so it tells here whether the size is known; if not,
    // the job shows 0 and still ends as done.
    job_update(job, [&](Job& fields) {
        fields.size = ignored ? 0 : size;
        fields.files = fields.total_files;
    });
    if (list.links > 0)
        job_log(job, "Left out " + std::to_string(list.links) + " links (they aren't followed)");
    log_unkept(job, list);
    job_step(job, "Done");
    job_finish(job, "done", "");
}

}  // namespace zephrakon::service
