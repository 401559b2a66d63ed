#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// config.json in memory. The file's format, loading and saving are in config_file.h; the rules
// that every registered project obeys are in project_list.h.
namespace zephrakon::core {

// One registered project.
struct Project {
    std::string name;                                 // obeys the project name rules; unique in the file
    std::filesystem::path path;                       // the project folder, absolute and lexically normal
    bool on = false;                                  // a project that is off is not served
    bool keep_running = false;                        // its PHP pool and app stay up instead of idling out
    nlohmann::json extra = nlohmann::json::object();  // every other member of the entry, as read
    std::string database_name;                        // empty: the database name follows from the name
};

struct AppConfig {
    std::optional<std::filesystem::path> projects_dir;  // absolute and lexically normal when set
    std::vector<Project> projects;                      // in the file's order, at most 500
    nlohmann::json other = nlohmann::json::object();    // every other top-level member, as read
};

}  // namespace zephrakon::core
