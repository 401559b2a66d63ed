#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

// The state of a service job (a runtime install, a backup, a restore, a new project) as its
// reply's "state" names it, read once for zeph and the window.
namespace zephrakon::client {

enum class JobState : std::uint8_t {
    none,         // no "state" text, or an empty one
    running,      // "running": a backup, restore or new-project job at work
    queued,       // "queued": a runtime install waiting for another one
    checking,     // "checking": a runtime install reading the runtime list
    downloading,  // "downloading"
    installing,   // "installing"
    done,         // "done"
    cancelled,    // "cancelled"
    failed,       // "failed"
    other,        // any other text
};

// The job's state as its "state" member names it.
[[nodiscard]] JobState read_job_state(const nlohmann::json& job);

// True when the job's "kind" is "backup" (and not a restore or a new project from a backup).
[[nodiscard]] bool is_backup_job(const nlohmann::json& job);

}  // namespace zephrakon::client
