/*
 * Wires the database service to the registry in both directions. The service reads the
 * configuration through a callback and learns from RegistrySources which sites want which MariaDB
 * version; the project changes reach it through two thin adapters. make_database_front() needs the
 * config store and the secrets in the record. make_phpmyadmin() needs the secrets too, and comes
 * after it if the servers are to be offered.
 */
#include "service/host/wiring/database_wiring.h"

#include "core/settings/data_folder.h"
#include "service/host/service.h"
#include "service/host/wiring/environment_settings.h"
#include "service/projects/php_file_cache.h"
#include "service/projects/project_loader.h"
#include "service/projects/shared_settings.h"
#include "service/projects/site_planner.h"

namespace zephrakon::service {
using namespace core;
namespace {

// The MariaDB version text a site's settings name, when they name MariaDB.
std::optional<std::string> mariadb_of(const std::optional<DatabaseChoice>& database)
{
    // No choice and another engine give the same empty answer, so callers have one case to test. A
    // choice of mariadb with series 11.4 gives 11.4.
    if (!database || database->engine != "mariadb")
        return std::nullopt;
    return database->series;
}

// What the project changes ask of the database side, over the database service.
class DatabaseSideChanges final : public DatabaseChanges {
public:
    explicit DatabaseSideChanges(DatabaseService& databases)
        : databases_(databases)
    {
    }
    void reconcile() override { databases_.reconcile(); }
    base::Result<bool> drop(const Project& project) override { return databases_.drop_project_database(project); }

private:
    DatabaseService& databases_;  // the record's database side, which outlives this
};

class DatabaseSideHolds final : public DatabaseHolds {
public:
    explicit DatabaseSideHolds(DatabaseService& databases)
        : databases_(databases)
    {
    }
    ProjectHold hold(const std::string& name, HoldReason reason) override
    {
        return databases_.hold_project(name, reason);
    }

private:
    DatabaseService& databases_;  // the record's database side, which outlives this
};

// What the database service asks of the registry, read from the site plan and the settings files.
class RegistrySources final : public DatabaseSources {
public:
    std::vector<DatabaseSite> sites(const AppConfig& config, const std::vector<InstalledRuntime>& installed) override
    {
        // The plan is made anew on each call from the given config, while php_files_ lives on
        // between calls and carries over what earlier plans found.
        const SitePlan plan = plan_site_entries(config, load_project_folder, installed, {}, php_files_.as_check());
        std::vector<DatabaseSite> sites;
        for (const SiteEntry& entry : plan.entries) {
            const auto version = mariadb_of(entry.database);
            // A site that isn't ready, or doesn't use MariaDB, is left out and so asks for no
            // server.
            if (entry.state != SiteState::ready || !version)
                continue;
            // Taken from the registered project of the same name; an entry that matches no project
            // keeps false.
            bool keep_running = false;
            for (const Project& project : config.projects)
                keep_running = keep_running || (project.name == entry.name && project.keep_running);
            sites.push_back({entry.name, *version, keep_running});
        }
        // The shared site stands outside the plan's entries and has no project to read the flag
        // from, so it is added by itself with keep_running false.
        if (plan.shared && plan.shared->state == SiteState::ready)
            if (const auto version = mariadb_of(plan.shared->database))
                sites.push_back({plan.shared->name, *version, false});
        return sites;
    }

    std::optional<std::string> project_database(const Project& project) override
    {
        // Reads the project's folder without a site plan, so the answer doesn't depend on the site
        // being ready. Settings that don't load count as no MariaDB.
        const ConfigResult loaded = load_project_folder(project);
        return loaded.settings ? mariadb_of(loaded.settings->database) : std::nullopt;
    }

    base::Result<SharedDatabase> shared_database(const AppConfig& config) override
    {
        const auto shared = read_shared_settings(config);
        if (!shared)
            return base::failed(shared.error());
        // The switch and the version travel separately: a shared site that is off still reports
        // the version it names.
        return SharedDatabase{shared->on, mariadb_of(shared->database)};
    }

private:
    PhpFileCache php_files_;  // what the plans found in the served folders
};

}  // namespace

void make_phpmyadmin(Service& host, const std::filesystem::path& data_folder)
{
    // The callback keeps the pointer as it is now. A database service made later would go unseen
    // and the list would stay empty; with one in place, the ports are asked for anew on each call.
    DatabaseService* databases = host.databases.get();
    host.phpmyadmin = std::make_unique<PhpMyAdminService>(data_folder, *host.secrets, [databases] {
        std::vector<PhpMyAdminServer> offered;
        if (databases != nullptr) {
            for (const DatabaseServerPort& server : databases->current_server_ports())
                offered.push_back({server.series, server.port});
        }
        return offered;
    });
}

void make_database_front(Service& host, const std::filesystem::path& data_folder)
{
    DatabaseOptions options;
    options.data_folder = data_folder;
    // Captures the store rather than a copy of the settings, so each call gets the configuration
    // as the store has it then.
    options.read_config = [&store = *host.config] { return store.read_shared(); };
    options.idle_seconds = environment_settings().idle_seconds;
    options.ledger = host.process_groups.get();
    options.sources = std::make_unique<RegistrySources>();
    // The shutdown stops the database service before the log goes.
    options.log = [&host](const std::string& text) { host.note(text); };
    // The options are moved away here, so every field has to be filled in before this line.
    host.databases = std::make_unique<DatabaseService>(std::move(options), *host.secrets);
    host.databases->start();
    // Both adapters bind a reference to the service just made, so they can't be created earlier
    // and must be replaced if it ever is.
    host.database_changes = std::make_unique<DatabaseSideChanges>(*host.databases);
    host.database_holds = std::make_unique<DatabaseSideHolds>(*host.databases);
}

}  // namespace zephrakon::service
