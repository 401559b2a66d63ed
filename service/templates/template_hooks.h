#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "core/mariadb/database_login.h"
#include "core/projects/project_template.h"
#include "core/result/result.h"

// How the new-project jobs reach the other services without holding them: four callbacks the
// start-up wires. Each may be empty; an empty one counts as a failure where it is needed.
namespace zephrakon::service {
using namespace core;

struct TemplateHooks {
    // The template of that id, or why there is none.
    std::function<Result<ProjectTemplate>(const std::string& id)> lookup_template;
    // Has the runtime installed and waits for it: succeeds once it is, refused with why (also when
    // the cancel flag was raised meanwhile). Progress texts go to `progress`.
    std::function<Result<void>(const std::string& kind, const std::string& version, const std::atomic<bool>& cancel,
                               const std::function<void(const std::string&)>& progress)>
        ensure_runtime;
    // Registers the folder as a project under that name and switches it on; the registered name.
    std::function<Result<std::string>(const std::filesystem::path& folder, const std::string& name)> register_project;
    // The project's database login, its database and user made when missing.
    std::function<Result<DatabaseLogin>(const std::string& name)> get_database_login;
};

}  // namespace zephrakon::service
