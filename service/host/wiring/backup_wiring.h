#pragma once

#include <filesystem>
#include <memory>

#include "service/backups/backup_hooks.h"

namespace zephrakon::service {

struct Service;

// The hooks over the service's registry, database side and web front. They hold a plain pointer
// to the record: the shutdown stops the backup service, which waits for every job, before the
// record goes.
[[nodiscard]] std::unique_ptr<BackupHooks> backup_hooks(Service& service);

// Makes the backup service; the registry and the database side must exist.
void make_backups(Service& service, const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
