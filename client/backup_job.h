#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/job_state.h"

// A backup, restore or new-project job as zeph and the window read backups.job. Reading never fails: a missing or
// mistyped member keeps its default.
namespace zephrakon::client {

// The kind of job as its "kind" names it; any other text reads as a backup.
enum class BackupJobKind : std::uint8_t { backup, restore, create };

// Where a job is with the project's database, as its "database" names it.
enum class DatabaseStep : std::uint8_t {
    none,     // no database step, or a word this program doesn't know
    saving,   // "saving": a backup writes it out
    saved,    // "saved"
    loading,  // "loading": a restore or a new project loads it
};

struct BackupJob {
    JobState state = JobState::none;
    BackupJobKind kind = BackupJobKind::backup;
    bool backup = false;  // "kind" is "backup" itself (not a restore or a new project)
    DatabaseStep database = DatabaseStep::none;
    bool cancellable = true;        // false once the job can no longer be stopped
    std::vector<std::string> log;   // a line that is no text reads as empty
    std::uint64_t total_files = 0;  // 0 while the job doesn't count files
    std::uint64_t files = 0;
    std::string step;
    std::string file;  // the backup made
    std::int64_t size = 0;
    // Set when the member is there (its text, empty when it is no text).
    std::optional<std::string> set_aside;       // where today's files went
    std::optional<std::string> saved_database;  // where today's database went
    std::optional<std::string> error;
};

[[nodiscard]] BackupJob read_backup_job(const nlohmann::json& job);

}  // namespace zephrakon::client
