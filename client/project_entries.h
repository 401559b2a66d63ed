#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/project_state.h"

// A project as projects.list (each element of "projects") or projects.set (the result) gives it,
// read into a record. Reading never fails: a missing or mistyped member keeps its default.
namespace zephrakon::client {

struct ProjectEntry {
    std::string name;
    std::string path;     // the project folder as UTF-8 text
    std::string address;  // empty while the project isn't served
    std::string php;      // versions; empty when the project doesn't use that runtime
    std::string node;
    std::string python;
    std::string database_name;  // empty without a database
    std::string command;        // what runs an app project's own server; empty otherwise
    bool on = false;
    bool keep_running = false;
    bool has_database = false;  // "database" is there: the project has a database of that kind
    ProjectCondition condition;
};

[[nodiscard]] ProjectEntry read_project_entry(const nlohmann::json& entry);

// The elements of a projects.list result's "projects" array, in order; no value when the result
// has no such array.
[[nodiscard]] std::optional<std::vector<ProjectEntry>> read_project_entries(const nlohmann::json& result);

// A projects.rename result: the project as it is now, and what it was called before.
struct RenamedProject {
    ProjectEntry entry;
    std::string old_path;
    std::string old_database_name;
    bool database = false;  // the project has a database, or its zephrakon.json asks for one
};

[[nodiscard]] RenamedProject read_renamed_project(const nlohmann::json& result);

// True when a projects.remove result says the project's database was deleted.
[[nodiscard]] bool read_database_dropped(const nlohmann::json& result);

// A projects.list result as `zeph projects --json` prints it: its "projects" member alone (null
// when it has none).
[[nodiscard]] nlohmann::json projects_list_json(const nlohmann::json& result);

}  // namespace zephrakon::client
