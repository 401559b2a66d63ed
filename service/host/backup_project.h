#pragma once

#include <optional>
#include <string>

#include "base/result/result.h"
#include "service/backups/backup_hooks.h"
#include "service/projects/config_store.h"

// A registered project as the backups see it, for the backup requests and the backup jobs' hooks.
namespace zephrakon::service {

// The registered project of config.json as the backup jobs see it; the settings file's refusal
// text, or "there's no project called <name>" with the code unknown_project.
[[nodiscard]] base::Result<BackupProject> backup_project(ConfigStore& config, const std::string& name);

}  // namespace zephrakon::service
