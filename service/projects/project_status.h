#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/app_config.h"
#include "service/projects/site_plan.h"

// What the project requests say of one project, before it is written as JSON.
namespace zephrakon::service {

// The runtime of a project that is served as an app.
struct ProjectAppRuntime {
    core::AppKind kind = core::AppKind::node;
    std::string version;       // of the app's own runtime (Node.js or Python)
    std::string node_version;  // the Node.js its set-up steps use too; empty when none

    friend bool operator==(const ProjectAppRuntime&, const ProjectAppRuntime&) = default;
};

// The web front's own members of a project's site (address, run, error...), laid over the project's
// members when written; the members it doesn't have are none.
struct ProjectSiteView {
    std::optional<std::string> address;
    std::optional<std::string> run;
    std::optional<std::string> error;
    std::optional<SiteState> state;
    std::optional<std::vector<std::string>> missing;
    std::optional<std::string> problem;
    std::optional<std::string> command;

    friend bool operator==(const ProjectSiteView&, const ProjectSiteView&) = default;
};

// One project as registered and as its site would be served.
struct ProjectStatus {
    std::string name;
    std::filesystem::path path;
    bool on = false;
    bool keep_running = false;
    SiteState state = SiteState::off;  // off whenever the project is, whatever its site could be
    std::vector<std::string> missing;  // the runtimes its site still needs
    std::string database_name;
    std::optional<std::string> php;  // the version its PHP pool runs
    bool apache = false;             // served through the Apache backend
    bool static_files = false;
    bool php_files = false;
    std::optional<ProjectAppRuntime> app;
    std::string problem;  // why the site can't be served; empty when it can
    std::optional<core::DatabaseChoice> database;
    std::optional<core::ProjectSettings> wants;  // its zephrakon.json as loaded, when it could be
    // Only the project changes fill it, from the web front's status.
    ProjectSiteView site;

    friend bool operator==(const ProjectStatus&, const ProjectStatus&) = default;
};

// Every registered project, and the folder that new ones go into.
struct ProjectList {
    std::vector<ProjectStatus> projects;                // in config.json's order
    std::optional<std::filesystem::path> projects_dir;  // none without a home folder

    friend bool operator==(const ProjectList&, const ProjectList&) = default;
};

// A renamed project and what it was called and where it was before.
struct ProjectRename {
    ProjectStatus status;
    std::string old_name;
    std::filesystem::path old_path;
    std::string old_database_name;
};

// The status of the project with this site entry of the plan. Pure.
[[nodiscard]] ProjectStatus project_status(const core::Project& project, const SiteEntry& entry, const SitePlan& plan);

}  // namespace zephrakon::service
