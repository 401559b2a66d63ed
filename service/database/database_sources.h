#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"

// What the database service asks of the project registry, which it can't reach itself; the host's
// wiring implements it over the registry's own readers, tests over their own projects.
namespace zephrakon::service {

// A site that asks for MariaDB: a project, or "_shared" for the shared sites.
struct DatabaseSite {
    std::string name;
    std::string version;  // the version text its settings name (11.4, 11.4.2)
    bool keep_running = false;
};

// The shared sites' database setting, as the registry reads it.
struct SharedDatabase {
    bool on = false;
    std::optional<std::string> mariadb;  // the MariaDB version text they ask for, when they do
};

// Called on the service's supervise thread and on request threads alike.
class DatabaseSources {
public:
    virtual ~DatabaseSources() = default;

    // Every served site whose settings name MariaDB, in plan order (projects, then "_shared").
    [[nodiscard]] virtual std::vector<DatabaseSite> sites(const core::AppConfig& config,
                                                          const std::vector<core::InstalledRuntime>& installed) = 0;
    // The MariaDB version text a registered project's zephrakon.json names; none when it names no
    // MariaDB or its folder doesn't load.
    [[nodiscard]] virtual std::optional<std::string> project_database(const core::Project& project) = 0;
    // The "shared" section, or why it can't be read.
    [[nodiscard]] virtual base::Result<SharedDatabase> shared_database(const core::AppConfig& config) = 0;
};

}  // namespace zephrakon::service
