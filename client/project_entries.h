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
    ProjectCondition condition;
};

[[nodiscard]] ProjectEntry read_project_entry(const nlohmann::json& entry);

// The elements of a projects.list result's "projects" array, in order; no value when the result
// has no such array.
[[nodiscard]] std::optional<std::vector<ProjectEntry>> read_project_entries(const nlohmann::json& result);

}  // namespace zephrakon::client
