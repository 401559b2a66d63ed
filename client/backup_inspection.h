#pragma once

#include <string>

#include <nlohmann/json.hpp>

// A backup file's description (backups.inspect) and the versions its manifest names, as zeph and
// the window read them. Reading never fails: a missing or mistyped member keeps its default.
namespace zephrakon::client {

// The runtime versions a backup's manifest names; empty for a runtime it doesn't name.
struct BackupVersions {
    std::string php;       // a series, "newest", "auto" or "none"
    std::string database;  // "mariadb" or "mariadb-<series>"
    std::string node;
    std::string python;
};

[[nodiscard]] BackupVersions read_backup_versions(const nlohmann::json& versions);

struct BackupInspection {
    bool made_here = false;     // made on this computer
    bool left_out = false;      // it left out packages (vendor, node_modules, .venv)
    bool has_database = false;  // it holds a database
    std::string date;
};

[[nodiscard]] BackupInspection read_backup_inspection(const nlohmann::json& result);

}  // namespace zephrakon::client
