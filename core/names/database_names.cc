/*
 * Turns project names into database names and sorts names into reserved, valid and special ones by
 * plain byte comparison, without state or contact with a database server. A stored database_name
 * is returned as it stands, so its form has to be checked separately.
 */
#include "core/names/database_names.h"

#include <algorithm>
#include <array>

namespace zephrakon::core {
namespace {

constexpr std::array<std::string_view, 8> MariadbReservedNames = {
    "root", "mysql", "sys", "performance_schema", "information_schema", "test", "mariadb_sys", "public",
};

constexpr std::size_t MaxDatabaseNameLength = 63;

}  // namespace

std::string database_name_for(std::string_view project_name)
{
    std::string name(project_name);
    // my-shop becomes my_shop; length and other characters pass through unchecked.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

std::string project_database_name(const Project& project)
{
    if (!project.database_name.empty())
        return project.database_name;
    return database_name_for(project.name);
}

bool is_mariadb_reserved_name(std::string_view name)
{
    return std::find(MariadbReservedNames.begin(), MariadbReservedNames.end(), name) != MariadbReservedNames.end();
}

bool is_reserved_database_name(std::string_view name)
{
    // The bare "www_" counts as reserved too, while "wwwx" doesn't.
    return is_mariadb_reserved_name(name) || name == "www" || (name.size() > 3 && name.starts_with("www_"));
}

bool is_valid_database_name(std::string_view name)
{
    // Empty has to be refused here, because all_of is true for an empty range.
    if (name.empty() || name.size() > MaxDatabaseNameLength)
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool is_phpmyadmin_name(std::string_view name)
{
    return name == "phpmyadmin";
}

}  // namespace zephrakon::core
