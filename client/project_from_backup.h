#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The project a restore into a new project makes, as zeph and the window read backups.new_project.
// Reading never fails: a missing or mistyped member keeps its default.
namespace zephrakon::client {

// The project a new-project-from-backup request is making.
struct ProjectFromBackup {
    std::string name;
    std::string folder;
};

[[nodiscard]] ProjectFromBackup read_project_from_backup(const nlohmann::json& result);

}  // namespace zephrakon::client
