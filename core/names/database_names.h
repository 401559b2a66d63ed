#pragma once

#include <string>
#include <string_view>

#include "core/settings/app_config.h"

// Which database a project uses and which names the service must never make or drop. Pure.
namespace zephrakon::core {

// The project's own database_name when set, else its name with every '-' turned into '_'.
[[nodiscard]] std::string project_database_name(const Project& project);

// The name with every '-' turned into '_': the database a project of that name gets by default.
[[nodiscard]] std::string database_name_for(std::string_view project_name);

// True for MariaDB's own names (root, mysql, sys, performance_schema, information_schema, test,
// mariadb_sys, public), compared byte for byte.
[[nodiscard]] bool is_mariadb_reserved_name(std::string_view name);

// True for MariaDB's own names and the shared sites' names: www, and any name longer than three
// characters that begins with "www_".
[[nodiscard]] bool is_reserved_database_name(std::string_view name);

// True for 1 to 63 characters of a-z, 0-9 and '_': the form a stored database_name must have.
[[nodiscard]] bool is_valid_database_name(std::string_view name);

// True exactly for "phpmyadmin" (byte for byte): the name kept for phpMyAdmin's own host, which
// the registry, the web front and the certificates tell apart from project names.
[[nodiscard]] bool is_phpmyadmin_name(std::string_view name);

}  // namespace zephrakon::core
