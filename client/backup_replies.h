#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/job_state.h"

// What zeph and the window read of the backup replies: what a backup of a project would hold
// (backups.plan), a backup file's description (backups.inspect) and the versions its manifest
// names, the project a restore into a new project makes (backups.new_project) and a backup,
// restore or new-project job (backups.job). Reading never fails: a missing or mistyped member
// keeps its default.
namespace zephrakon::client {

struct BackupPlanFolder {
    std::string name;  // never empty
    std::uint64_t bytes = 0;
};

struct BackupPlan {
    std::string name;
    std::uint64_t bytes = 0;                // the files with their package folders, not the database
    bool complete = true;                   // the count covers everything
    std::vector<BackupPlanFolder> folders;  // package folders that can be left out, service's order
    std::optional<std::string> database;
    std::uint64_t database_bytes = 0;
    std::string default_file;  // the proposed .zip; may be empty
};

// No plan unless the result is an object with a non-empty "name"; a folder or database without a
// name is left out.
[[nodiscard]] std::optional<BackupPlan> read_backup_plan(const nlohmann::json& result);

// The runtime versions a backup's manifest names; empty for a runtime it doesn't name.
struct BackupVersions {
    std::string php;       // a series, "newest", "auto" or "none"
    std::string database;  // "mariadb" or "mariadb-<series>"
    std::string node;
    std::string python;
};

[[nodiscard]] BackupVersions read_backup_versions(const nlohmann::json& versions);

struct BackupInspection {
    bool made_here = false;     // made on this computer
    bool left_out = false;      // it left out packages (vendor, node_modules, .venv)
    bool has_database = false;  // it holds a database
    std::string date;
};

[[nodiscard]] BackupInspection read_backup_inspection(const nlohmann::json& result);

// The project a new-project-from-backup request is making.
struct ProjectFromBackup {
    std::string name;
    std::string folder;
};

[[nodiscard]] ProjectFromBackup read_project_from_backup(const nlohmann::json& result);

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
