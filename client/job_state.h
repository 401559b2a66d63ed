#pragma once

#include <cstdint>
#include <optional>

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

// The id of the job a request started (its result's "job"); none when the result names no job. An
// id that isn't a whole number reads as 0.
[[nodiscard]] std::optional<std::int64_t> read_started_job(const nlohmann::json& result);

// True when a job's cancel result says the job stops ("cancelled": true); false for one that can no
// longer be stopped, and when the member is missing.
[[nodiscard]] bool read_cancel_taken(const nlohmann::json& result);

}  // namespace zephrakon::client
