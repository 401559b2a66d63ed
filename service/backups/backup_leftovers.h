#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A note in the data folder of what a running job has put beside a project or a backup, so that
// the next start can undo it when the service was ended in the middle: a half-written archive goes,
// an unpacked backup goes, and a project folder that was moved aside comes back.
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

private:
    void save() const;

    std::filesystem::path file_;  // the note itself; empty when it couldn't be made
    std::vector<std::filesystem::path> partial_archives_;
    std::vector<std::filesystem::path> scratch_folders_;
    std::filesystem::path project_;
    std::filesystem::path aside_;
};

// Undoes what the notes of an earlier run name, then deletes the notes. Only names a job makes are
// deleted: "*.part" archives with their temporaries, and ".zeph-r<id>" or ".zeph-u<id>" folders.
void clear_leftovers(const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
