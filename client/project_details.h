#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/project_entries.h"
#include "client/project_wants.h"

// A projects.list entry with the members the window shows beyond zeph's: what the project asks
// for, what it lacks and how it is served. Reading never fails: a missing or mistyped member keeps
// its default.
namespace zephrakon::client {

struct ProjectDetails {
    ProjectEntry entry;
    std::string database;              // the "database" member's text: kind, hyphen, version
    std::vector<std::string> missing;  // the non-empty texts of "missing"
    std::optional<ProjectWants> wants;
    std::string web;  // "apache" or "nginx" as served; empty when the entry doesn't say
    bool static_site = false;
    bool php_files = false;
};

[[nodiscard]] ProjectDetails read_project_details(const nlohmann::json& entry);

// Each element of a projects.list result's "projects" array, in order; none without the array.
[[nodiscard]] std::vector<ProjectDetails> read_project_details_list(const nlohmann::json& result);

// The non-empty texts of an array member, in order (other elements skipped).
[[nodiscard]] std::vector<std::string> non_empty_texts(const nlohmann::json& object, std::string_view key);

}  // namespace zephrakon::client
