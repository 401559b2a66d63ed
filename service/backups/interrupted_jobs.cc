/*
 * Finishes restores and create-from-backup jobs that were stopped halfway, one after another on a
 * background thread. finish_interrupted looks the project up, holds it and hands the entry to
 * finish_create or finish_restore by its kind; these reuse the loading and settings code of live
 * jobs. An answer of true settles an entry, and its note is deleted; false keeps the note for the
 * next start. The entries share one scratch folder, emptied before and after each of them, and one
 * cancel flag in finisher_.
 */
#include <system_error>

#include "core/backup/backup_files.h"
#include "core/backup/backup_manifest.h"
#include "core/backup/job_paths.h"
#include "core/files/file_io.h"
#include "core/protocol/registry_codes.h"
#include "core/settings/data_folder.h"
#include "service/backups/backup_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;

// Links aren't followed, so a link to a folder answers false, as does a path that is missing or
// can't be looked at.
bool is_folder(const fs::path& path)
{
    std::error_code code;
    return fs::is_directory(fs::symlink_status(path, code)) && !code;
}

// Compares what the paths lead to and not their spelling, so two spellings of one folder match. If
// the comparison fails, the answer is false.
bool same_folder(const fs::path& left, const fs::path& right)
{
    std::error_code code;
    return fs::equivalent(left, right, code) && !code;
}

}  // namespace

void BackupService::note(const std::string& text) const
{
    hooks_->log(text);
}

// Returns at once when the service is stopping or nothing was interrupted. A second call finds
// finisher_ set and returns too, so no two threads work through interrupted_.
void BackupService::finish_interrupted_jobs()
{
    std::lock_guard hold(lock_);
    if (stopping_ || interrupted_.empty() || finisher_)
        return;
    // Stands in as the job for functions that expect one: load_from_backup and
    // write_database_settings record their progress in it and poll its cancel flag.
    finisher_ = std::make_shared<Job>();
    finisher_->kind = "restore";
    try {
        finishing_thread_ = std::thread([this] {
            const fs::path work = DataFolder(data_folder_).interrupted_backup_work();
            for (const InterruptedJob& interrupted : interrupted_) {
                bool finished = false;
                // An exception that left the thread's function would end the whole process, so
                // each entry catches its own and the next one still gets its turn.
                try {
                    // A stop leaves the rest of the notes for the next start.
                    if (finisher_->cancel.load())
                        break;
                    finished = finish_interrupted(interrupted, work);
                } catch (const std::exception& failure) {
                    note("what a stopped job left of " + interrupted.project +
                         " couldn't be finished: something went wrong: " + failure.what());
                } catch (...) {
                    note("what a stopped job left of " + interrupted.project +
                         " couldn't be finished: something went wrong");
                }
                std::error_code ignored;
                fs::remove_all(work, ignored);
                // The note goes last, once the work is done. A kill before this point leaves it in
                // place, and the entry is taken up again; after an exception finished is still
                // false, with the same result.
                if (finished)
                    fs::remove(interrupted.note, ignored);
                // Locked just for the erase, so that lock_ isn't held during a long database load.
                // The name is erased whether or not the entry was finished; the break above skips
                // this, so entries not reached keep their names in finishing_.
                std::lock_guard done(lock_);
                finishing_.erase(interrupted.project);
            }
        });
    } catch (const std::system_error&) {
        note("what stopped jobs left couldn't be finished: no thread could be started");
    }
}

bool BackupService::finish_interrupted(const InterruptedJob& interrupted, const fs::path& work)
{
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::create_directories(work, ignored);
    const std::string& name = interrupted.project;
    const auto found = hooks_->lookup_project(name);
    // Just this one refusal means that the project is gone. Another refusal says nothing about the
    // project, so the entry is kept and tried again.
    const bool missing = !found && found.refusal().code == protocol::codes::UnknownProject;
    if (!found && !missing) {
        note("what a stopped job left of " + name + " is left for the next start: " + found.error());
        return false;
    }
    const std::optional<BackupProject> project = found ? std::optional<BackupProject>(*found) : std::nullopt;
    // Renames and removals stay away while its database or folder is put right.
    std::shared_ptr<void> hold;
    if (project) {
        auto held = hooks_->hold_project(name);
        if (!held) {
            note("what a stopped job left of " + name + " is left for the next start: " + held.error());
            return false;
        }
        // Kept in a local that outlives the calls below, so the hold covers all of finish_create
        // or finish_restore.
        hold = std::move(held).value();
    }
    // Comes before the test for a missing project: a create job stopped before its project was
    // added has none, and finish_create must still remove its folder.
    if (interrupted.kind == "create")
        return finish_create(interrupted, project, work);
    if (!project) {
        note("Zephrakon was stopped while it restored " + name +
             ", which is no longer a project: nothing more was done" +
             (interrupted.saved.empty()
                  ? ""
                  : "; its database before the restore is kept in " + shown_path(interrupted.saved)));
        return true;
    }
    return finish_restore(interrupted, *project, work);
}

bool BackupService::finish_restore(const InterruptedJob& interrupted, const BackupProject& project,
                                   const fs::path& work)
{
    const std::string& name = project.name;
    const std::string kept = shown_path(interrupted.saved);
    // "loading" with a kept dump means that the database may be half replaced, so the dump is
    // loaded back. A kept dump in another state means just a message, and "loaded" without one
    // leaves the settings files to write.
    if (interrupted.database == "loading" && !interrupted.saved.empty()) {
        const auto reloaded = reload_saved_database(name, interrupted.saved, work, finisher_->cancel);
        if (reloaded) {
            note("Zephrakon was stopped while it loaded " + name +
                 "'s database from a backup: its database before the restore was loaded back from " + kept);
        } else if (finisher_->cancel.load()) {
            // A cancelled reload answers false and is repeated at the next start. A reload that
            // fails by itself is reported with the dump's path and counts as settled, so it isn't
            // tried again.
            note("Loading " + name + "'s database back from " + kept + " was stopped; the next start does it again");
            return false;
        } else {
            note("Zephrakon was stopped while it loaded " + name +
                 "'s database from a backup, and its database before the restore couldn't be loaded back (" +
                 reloaded.error() + "): it is kept in " + kept);
        }
    } else if (!interrupted.saved.empty()) {
        note("Zephrakon was stopped while it restored " + name +
             ", before its database changed; a dump of it is kept in " + kept);
    } else if (interrupted.database == "loaded") {
        finish_settings(name, project.folder);
    }
    // Comes after the database work, so that the project isn't switched on while its database is
    // being loaded. A failed switch is noted, and the entry still counts as finished.
    if (interrupted.switched_off && is_folder(project.folder)) {
        if (auto switched = hooks_->switch_project(name, true))
            note(name + " is switched on again after its restore was stopped");
        else
            note(name + " couldn't be switched on again after its restore was stopped: " + switched.error());
    }
    return true;
}

// The restore was made, but its settings files still held the backup's login.
void BackupService::finish_settings(const std::string& name, const fs::path& folder)
{
    if (!is_file_or_link_to_one(folder / ".env") && !is_file_or_link_to_one(folder / "wp-config.php"))
        return;
    const std::vector<std::string> problems = write_database_settings(*finisher_, folder, name);
    std::string text =
        "Zephrakon was stopped after it restored " + name + ", before its settings files held its login: ";
    if (problems.empty())
        text += "they do now";
    // Two problems "a" and "b" end the text with "a; b".
    for (std::size_t index = 0; index < problems.size(); ++index)
        text += (index == 0 ? "" : "; ") + problems[index];
    note(text);
}

bool BackupService::finish_create(const InterruptedJob& interrupted, const std::optional<BackupProject>& project,
                                  const fs::path& work)
{
    const std::string& name = interrupted.project;
    const std::string shown = shown_path(interrupted.folder);
    // The name alone isn't enough: a project of that name may have another folder, and then this
    // job's folder was never registered.
    if (!project || !same_folder(project->folder, interrupted.folder)) {
        // Never registered: the folder was missing or empty before the job made it.
        std::error_code code;
        // code is set just by a removal that fails. When no folder is there, it stays clear and
        // the message says that the folder is removed.
        if (is_folder(interrupted.folder))
            fs::remove_all(interrupted.folder, code);
        if (code)
            note("Zephrakon was stopped while it made " + name + " from a backup, and the folder " + shown +
                 " couldn't be removed: " + system_error_text(code));
        else
            note("Zephrakon was stopped while it made " + name + " from a backup, before it was added: " + shown +
                 " is removed");
        return true;
    }
    // Anything but "loaded" starts the load again from the beginning, as the backup still holds
    // the whole dump.
    if (interrupted.database != "loaded") {
        const auto info = read_backup_info(interrupted.backup);
        if (!info) {
            note(name + " was made from a backup, but its database may be incomplete: " + info.error());
        } else if (info->database) {
            // load_from_backup requires it, but nothing here reads it: a new project has no
            // earlier database to roll back to.
            LoadReached reached = LoadReached::nothing;
            const auto loaded = load_from_backup(*finisher_, interrupted.backup, *info, name, work, reached);
            if (loaded) {
                (void)write_database_settings(*finisher_, interrupted.folder, name);
                note("Zephrakon was stopped while it made " + name + " from a backup: its database is loaded now");
            } else if (finisher_->cancel.load()) {
                // Stopped again: the project stays off and the note stays, so the next start
                // repeats the load.
                return false;
            } else {
                note(name + " was made from a backup, but its database couldn't be loaded (" + loaded.error() +
                     "): load it again from " + shown_path(interrupted.backup));
            }
        }
    }
    if (project->on)
        return true;
    if (auto switched = hooks_->switch_project(name, true); !switched)
        note(name + " couldn't be switched on after it was made from a backup: " + switched.error());
    return true;
}

}  // namespace zephrakon::service
