#pragma once

#include <filesystem>

#include "service/database/database_service.h"

namespace zephrakon::service {
using namespace core;

struct Service;

// What the database service asks of the project registry: the served sites that name MariaDB
// (from the site plan), a project's own database setting and the shared sites' one.
[[nodiscard]] DatabaseSources database_sources();

// Makes and starts the database service and wires the registry's callbacks to it: the
// reconciliation after a change, the drop of a removed project's database and the holds of a
// project being renamed or removed. The secret store and the process ledger must exist.
void make_database_front(Service& service, const std::filesystem::path& data_folder);

// Makes phpMyAdmin's service over the secret store, offering the database service's servers.
void make_phpmyadmin(Service& service, const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
