#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/job_state.h"

// What zeph reads of the backup replies: a backup file's description (backups.inspect), the
// project a restore into a new project makes (backups.new_project) and a backup, restore or
// new-project job (backups.job). Reading never fails: a missing or mistyped member keeps its
// default.
namespace zephrakon::client {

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

struct BackupJob {
    JobState state = JobState::none;
    bool backup = false;            // a backup (not a restore or a new project)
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
