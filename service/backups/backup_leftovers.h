#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A note in the data folder of what a running job has put beside a project or a backup, so that
// the next start can undo it when the service was ended in the middle: a half-written archive goes,
// an unpacked backup goes, a project folder that was moved aside comes back, and what the job did
// to a project's database and switch is put right once the hooks can reach them.
namespace zephrakon::service {

class LeftoverNote {
public:
    explicit LeftoverNote(const std::filesystem::path& data_folder);
    LeftoverNote(const LeftoverNote&) = delete;
    LeftoverNote& operator=(const LeftoverNote&) = delete;
    ~LeftoverNote();  // the job ended: nothing is left to undo

    // A temporary archive (with the library's own temporaries beside it) to delete.
    void add_partial_archive(const std::filesystem::path& part);
    // A folder the job made beside the project, to delete with everything in it.
    void add_scratch_folder(const std::filesystem::path& folder);
    // Today's project folder moved aside: moved back over whatever the job put in its place.
    void set_moved_aside(const std::filesystem::path& project, const std::filesystem::path& aside);
    void clear_moved_aside();
    // The backup's files go into a project folder that was missing or empty: removed again
    // unless the restore is made.
    void set_files_placed(const std::filesystem::path& project);

    // A restore of the project: it is about to be switched off, to be switched on again.
    void set_switched_off(const std::string& project);
    // A restore kept today's database in this dump; nothing in the database has changed yet.
    void set_saved_database(const std::string& project, const std::filesystem::path& saved);
    // The load into the project's database begins: from now on the next start loads `saved` back.
    void set_loading();
    // The restore is made: the files put in place and the database step are no longer undone (one
    // write, so that a kill sees either the whole roll-back or none of it).
    void set_restored();
    // A new project from the backup is about to be made in the folder; until it is registered the
    // next start removes the folder, and after that it finishes the project's database.
    void set_new_project(const std::string& project, const std::filesystem::path& folder,
                         const std::filesystem::path& backup);
    // The new project's database is loaded and its settings written.
    void set_loaded();

private:
    void save() const;

    std::filesystem::path file_;  // the note itself; empty when it couldn't be made
    std::vector<std::filesystem::path> partial_archives_;
    std::vector<std::filesystem::path> scratch_folders_;
    std::filesystem::path project_folder_;
    std::filesystem::path aside_;
    bool files_placed_ = false;
    std::string kind_;  // "restore" or "create" once the job touches a project; else empty
    std::string project_;
    std::filesystem::path backup_;
    std::filesystem::path saved_;
    std::string database_;  // "saved", "loading" or "loaded"
    bool switched_off_ = false;
};

// What a job of an earlier run left for the hooks to finish: a restore's database to load back and
// its project to switch on again, or a new project's folder to remove or database to load.
struct InterruptedJob {
    std::filesystem::path note;  // deleted once the job is finished
    std::string kind;            // "restore" or "create"
    std::string project;
    std::filesystem::path folder;  // create: the new project's folder
    std::filesystem::path backup;  // create: the backup it is made from
    std::filesystem::path saved;   // restore: today's database, kept
    std::string database;          // the database step the job had reached
    bool switched_off = false;     // restore: the job had switched the project off
};

// Undoes what the notes of an earlier run name on disk, then deletes the notes, but for those that
// leave work for the hooks: those are rewritten with only that work in them and answered. Only
// names a job makes are deleted: "*.part" archives with their temporaries, and ".zeph-r<id>" or
// ".zeph-u<id>" folders.
[[nodiscard]] std::vector<InterruptedJob> clear_leftovers(const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
