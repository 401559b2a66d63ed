#pragma once

#include <filesystem>
#include <memory>

#include "service/backups/backup_hooks.h"

namespace zephrakon::service {

struct Service;

// The hooks over the service's registry, database side and web front; the registry and the
// database side must exist. They hold a plain pointer to the record: the shutdown stops the backup
// service, which waits for every job, before the record goes.
[[nodiscard]] std::unique_ptr<BackupHooks> backup_hooks(Service& service);

// Makes the backup service when the registry and the database side its hooks reach exist; without
// them there is none, and the backup requests are refused.
void make_backups(Service& service, const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
