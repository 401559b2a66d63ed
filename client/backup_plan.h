#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What a backup of a project would hold, as zeph and the window read backups.plan. Reading never fails: a missing or
// mistyped member keeps its default.
namespace zephrakon::client {

struct BackupPlanFolder {
    std::string name;  // never empty
    std::uint64_t bytes = 0;
};

struct BackupPlan {
    std::string name;
    std::uint64_t bytes = 0;                // the files with their package folders, not the database
    bool complete = true;                   // the count covers everything
    std::vector<BackupPlanFolder> folders;  // package folders that can be left out, service's order
    std::optional<std::string> database;
    std::uint64_t database_bytes = 0;
    std::string default_file;  // the proposed .zip; may be empty
};

// No plan unless the result is an object with a non-empty "name"; a folder or database without a
// name is left out.
[[nodiscard]] std::optional<BackupPlan> read_backup_plan(const nlohmann::json& result);

}  // namespace zephrakon::client
