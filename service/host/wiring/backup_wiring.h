#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "service/backups/backup_hooks.h"

namespace zephrakon::service {

struct Service;

// The registered project as the backup jobs see it; none with the settings file's refusal text
// or "there's no project called <name>".
[[nodiscard]] std::optional<BackupProject> backup_project(Service& service, const std::string& name,
                                                          std::string& error);

// The hooks over the service's registry, database side and web front. They hold a plain pointer
// to the record: the shutdown stops the backup service, which waits for every job, before the
// record goes.
[[nodiscard]] BackupHooks backup_hooks(Service& service);

// Makes the backup service; the registry and the database side must exist.
void make_backups(Service& service, const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
