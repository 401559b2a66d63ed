#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/mariadb/database_login.h"
#include "core/projects/project_template.h"

// How the new-project jobs reach the other services without holding them: four callbacks the
// start-up wires. Each may be empty; an empty one counts as a failure where it is needed.
namespace zephrakon::service {
using namespace core;

struct TemplateHooks {
    // The template of that id; nothing with why.
    std::function<std::optional<ProjectTemplate>(const std::string& id, std::string& error)> lookup_template;
    // Has the runtime installed and waits for it: true once it is, false with why (also when the
    // cancel flag was raised meanwhile). Progress texts go to `progress`.
    std::function<bool(const std::string& kind, const std::string& version, const std::atomic<bool>& cancel,
                       const std::function<void(const std::string&)>& progress, std::string& error)>
        ensure_runtime;
    // Registers the folder as a project under that name and switches it on; the registered name.
    std::function<std::optional<std::string>(const std::filesystem::path& folder, const std::string& name,
                                             std::string& error)>
        register_project;
    // The project's database login, its database and user made when missing.
    std::function<std::optional<DatabaseLogin>(const std::string& name, std::string& error)> get_database_login;
};

}  // namespace zephrakon::service
