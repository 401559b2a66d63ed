#pragma once

#include <filesystem>
#include <mutex>

// The process groups of the children the service runs, noted in a file of the data folder, so
// that a service that starts after a crash can end what the crashed one left running. One object
// per service, shared by every thread that starts children.
namespace zephrakon::core {

class ProcessGroupLedger {
public:
    // `file` is state/process-groups in the data folder; nothing is read or written yet.
    explicit ProcessGroupLedger(std::filesystem::path file)
        : file_(std::move(file))
    {
    }

    // Notes the group of a started child (its leader's id and start time). Best effort.
    void record(int leader);
    // Drops the group of a child that has been ended and reaped.
    void forget(int leader);
    // Ends every member of every noted group of this boot whose leader is still the noted one (same
    // start time) or is gone with members left; a group id held by a leader of another start time
    // was reused and is left alone. Then empties the file. Call once at start-up, before any child
    // is started.
    void end_leftovers();

private:
    std::filesystem::path file_;  // one line per group: boot id, leader id, leader start time
    std::mutex mutex_;            // the file's read-change-write
};

}  // namespace zephrakon::core
