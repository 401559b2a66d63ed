#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "base/result/result.h"
#include "core/mariadb/database_login.h"
#include "core/projects/project_template.h"

// How the new-project jobs reach the other services without holding them; the wiring implements
// it over the runtime, registry and database services. Called from the jobs' threads.
namespace zephrakon::service {

class TemplateHooks {
public:
    virtual ~TemplateHooks() = default;

    // The template of that id, or why there is none (an empty message: there's none by that id).
    [[nodiscard]] virtual base::Result<core::ProjectTemplate> lookup_template(const std::string& id) = 0;
    // Has the runtime installed and waits for it: succeeds once it is, refused with why (also when
    // the cancel flag was raised meanwhile). Progress texts go to `progress`.
    [[nodiscard]] virtual base::Result<void> ensure_runtime(
        const std::string& kind, const std::string& version, const std::atomic<bool>& cancel,
        const std::function<void(const std::string&)>& progress) = 0;
    // Registers the folder as a project under that name and switches it on; the registered name.
    [[nodiscard]] virtual base::Result<std::string> register_project(const std::filesystem::path& folder,
                                                                     const std::string& name) = 0;
    // The project's database login, its database and user made when missing.
    [[nodiscard]] virtual base::Result<core::DatabaseLogin> get_database_login(const std::string& name) = 0;
};

}  // namespace zephrakon::service
