#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What a project's zephrakon.json asks for, as a projects.list entry's "wants" object or a
// template's "config" object gives it. Reading never fails: a missing or mistyped member keeps its
// default.
namespace zephrakon::client {

struct ProjectWants {
    std::string php;       // a version, empty when none or off
    bool php_off = false;  // "php": false
    std::string node;
    std::string python;
    std::string database;                 // kind, hyphen, version
    std::string web = "nginx";            // "apache" or "nginx"
    std::vector<std::string> extensions;  // "-name" is an extension turned off
    std::map<std::string, std::string> php_ini;
};

// A "wants" object whole; empty texts are left out of "extensions", non-text values of "php_ini".
[[nodiscard]] ProjectWants read_project_wants(const nlohmann::json& wants);

// A template's "config": its runtimes and web server only ("php": false reads as no PHP, not off).
[[nodiscard]] ProjectWants read_template_config(const nlohmann::json& config);

}  // namespace zephrakon::client
