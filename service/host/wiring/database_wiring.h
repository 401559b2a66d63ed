#pragma once

#include <filesystem>

#include "service/database/database_service.h"

namespace zephrakon::service {

struct Service;

// Makes and starts the database service over the registry's readers (the served sites that name
// MariaDB, from the site plan; a project's own database setting and the shared sites' one) and
// wires the registry's callbacks to it: the reconciliation after a change, the drop of a removed
// project's database and the holds of a project being renamed or removed. The secret store and
// the process ledger must exist.
void make_database_front(Service& service, const std::filesystem::path& data_folder);

// Makes phpMyAdmin's service over the secret store, offering the database service's servers.
void make_phpmyadmin(Service& service, const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
