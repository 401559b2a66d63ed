#pragma once

#include <filesystem>
#include <string>

#include "base/result/result.h"
#include "core/mariadb/database_login.h"
#include "service/database/database_service.h"

// What the job services (backups, templates) ask of the registry and the database side through
// their hooks. Each runs on a job thread, holds no lock of its own and reports failures
// only through its refusal text.
namespace zephrakon::service {

struct Service;

// The project's database login, made when it is missing. A failed server start is not retried
// here: a job gives up rather than hammering a server that just failed. None with the database
// side's refusal text.
[[nodiscard]] base::Result<core::DatabaseLogin> get_database_login(DatabaseService& databases, const std::string& name);

// Registers the folder as a project under the name and switches it on; the web front and the
// database side follow. The name it was registered under (the registry may give one of its own
// when `name` is empty), also when switching it on failed; the registry's refusal text. The
// record's registry must exist: the wiring makes the jobs' services only with it.
[[nodiscard]] base::Result<std::string> register_project(Service& service, const std::filesystem::path& folder,
                                                         const std::string& name);

}  // namespace zephrakon::service
