#pragma once

#include <nlohmann/json.hpp>

#include "service/backups/backup_job_view.h"

// The backup service's records as the backup requests answer them.
namespace zephrakon::service {

// backups.job's answer: {id, kind, state, step, project, file, files, total_files, database, log,
// cancellable}, with size, folder, saved_database, set_aside and error only when the job has them.
[[nodiscard]] nlohmann::json backup_job_json(const BackupJobView& job);

}  // namespace zephrakon::service
