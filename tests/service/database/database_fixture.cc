/*
 * Prepares a data folder for each test and builds the database service over it when the test asks.
 * Projects and settings are changed in the in-memory config, which is then saved whole to the
 * file. The versions that projects ask for stay out of that file, in a map that FixtureSources
 * reads for the service. That map and the log lines are shared with the service, so each has its
 * own lock.
 */
#include "tests/service/database/database_fixture.h"

#include "core/mariadb/mariadb_paths.h"
#include "core/secrets/secret_names.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"

namespace zephrakon::test {

// Doesn't start the service, so a test can register projects first. A fatal failure here makes
// GoogleTest skip the test's body.
void DatabaseFixture::SetUp()
{
    version = debian_mariadb_version();
    if (version.empty())
        FAIL() << test::missing_package("mariadb-server");
    series = core::version_to_series(version);
    first_public_port = free_port_run(100);
    // Zero means that no run of 100 free ports was found.
    ASSERT_NE(first_public_port, 0);
    make_debian_mariadb_runtime(core::DataFolder(data.path()).runtimes());
    secrets = std::make_unique<core::SecretStore>(core::secrets_dir(data.path()));
    auto saved = core::save_config(core::config_path(data.path()), config);
    ASSERT_TRUE(saved) << saved.error();
}

void DatabaseFixture::TearDown()
{
    // Must come before the members are destroyed: log_lock and log_lines are declared after
    // database and would go first, while the service's log function still uses them.
    database.reset();
}

void DatabaseFixture::add_project(const std::string& name, const std::optional<std::string>& wanted, bool keep_running)
{
    const auto folder = projects_folder / name;
    std::filesystem::create_directories(folder);
    config.projects.push_back(core::Project{name, folder, true, keep_running, {}, {}});
    if (wanted) {
        // A service may already be running and reading the map. The version is entered before the
        // config is saved, so whoever finds the project in the file also finds its version.
        std::lock_guard guard(versions_lock);
        versions[name] = *wanted;
    }
    auto saved = core::save_config(core::config_path(data.path()), config);
    ASSERT_TRUE(saved) << saved.error();
}

void DatabaseFixture::set_series_settings(const nlohmann::json& settings)
{
    // Replaces the whole "mariadb" member, so settings from an earlier call are lost, not merged.
    config.other["mariadb"] = {{series, settings}};
    auto saved = core::save_config(core::config_path(data.path()), config);
    ASSERT_TRUE(saved) << saved.error();
}

namespace {

// The projects' versions as the test gave them; the shared sites off.
class FixtureSources final : public service::DatabaseSources {
public:
    FixtureSources(std::mutex& lock, const std::map<std::string, std::string>& versions)
        : lock_(lock)
        , versions_(versions)
    {
    }

    // Goes by the config it is handed, not the fixture's. A project counts only if it is on and
    // has a version in the map.
    std::vector<service::DatabaseSite> sites(const core::AppConfig& read,
                                             const std::vector<core::InstalledRuntime>&) override
    {
        std::vector<service::DatabaseSite> sites;
        std::lock_guard guard(lock_);
        for (const core::Project& project : read.projects)
            if (const auto found = versions_.find(project.name); found != versions_.end() && project.on)
                sites.push_back({project.name, found->second, project.keep_running});
        return sites;
    }

    // Unlike sites(), this doesn't look at whether the project is on.
    std::optional<std::string> project_database(const core::Project& project) override
    {
        std::lock_guard guard(lock_);
        const auto found = versions_.find(project.name);
        if (found == versions_.end())
            return std::nullopt;
        return found->second;
    }

    base::Result<service::SharedDatabase> shared_database(const core::AppConfig&) override
    {
        return service::SharedDatabase{};
    }

private:
    // The fixture's, which outlive the service: the fixture resets it first.
    std::mutex& lock_;
    const std::map<std::string, std::string>& versions_;  // guarded by lock_
};

}  // namespace

void DatabaseFixture::start_service(std::int64_t idle_seconds)
{
    // Assigning the new service alone would build it while the old one still lived, and the two
    // would share a data folder and ports.
    database.reset();
    service::DatabaseOptions options;
    options.data_folder = data.path();
    options.read_config = read_config;
    options.idle_seconds = idle_seconds;
    options.first_public_port = first_public_port;
    options.reconcile_seconds = reconcile_seconds;
    options.sources = std::make_unique<FixtureSources>(versions_lock, versions);
    // The service may log from its own threads, so the lines are added under the lock.
    options.log = [this](const std::string& text) {
        std::lock_guard guard(log_lock);
        log_lines.push_back(text);
    };
    database = std::make_unique<service::DatabaseService>(std::move(options), *secrets);
    database->start();
}

std::shared_ptr<service::DatabaseServer> DatabaseFixture::server()
{
    return database->find_server(series);
}

std::string DatabaseFixture::root_password()
{
    const auto password = database->root_password_info(series);
    // A missing password becomes an empty string, so callers can't tell the two apart.
    return password ? *password : std::string();
}

std::vector<std::string> DatabaseFixture::logged()
{
    std::lock_guard guard(log_lock);
    // Returns a copy made under the lock, so a test can go through it while the service adds
    // lines.
    return log_lines;
}

nlohmann::json DatabaseFixture::status()
{
    const nlohmann::json all = service::servers_json(database->current_servers());
    for (const auto& entry : all["servers"])
        if (entry["series"] == series)
            return entry;
    // Becomes a JSON null, on which a test can still look up a member: the comparison then fails
    // without a crash.
    return nullptr;
}

}  // namespace zephrakon::test
