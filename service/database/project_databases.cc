#include <set>
#include <system_error>

#include "core/mariadb/mariadb_paths.h"
#include "core/mariadb/sql_statements.h"
#include "core/names/database_names.h"
#include "core/protocol/database_codes.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/keys.h"
#include "core/protocol/php_codes.h"
#include "core/protocol/registry_codes.h"
#include "core/secrets/random_password.h"
#include "core/settings/config_file.h"
#include "service/database/client_tools.h"
#include "service/database/database_service.h"

namespace zephrakon::service {
namespace keys = core::protocol::keys;
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPasswordLength = 24;

std::string unknown_project(const std::string& name)
{
    return "there's no project called " + name;
}

const core::Project* find_project(const core::AppConfig& config, const std::string& name)
{
    for (const core::Project& project : config.projects)
        if (project.name == name)
            return &project;
    return nullptr;
}

// One code for both holds, so that a client needs to know only one: the message tells a rename,
// which ends soon, from a removal.
void held_refusal(const std::string& name, HoldReason reason, core::Refusal& refusal)
{
    refusal.code = std::string(core::protocol::codes::Removing);
    refusal.message = reason == HoldReason::renaming ? name + " is being renamed just now; try again in a moment"
                                                     : name + " is being removed from Zephrakon";
}

std::string not_installed_message(const std::string& version)
{
    return "MariaDB " + version + " isn't installed: download it in Settings → Runtimes (or: zeph install mariadb " +
        version + ")";
}

}  // namespace

std::shared_ptr<DatabaseServer> DatabaseService::project_server(const std::string& name,
                                                                const std::string& no_db_message,
                                                                core::Project& project, core::Refusal& refusal)
{
    const auto config = core::load_config(core::config_path(options_.data_folder));
    const core::Project* found = config ? find_project(*config, name) : nullptr;
    if (!found) {
        refusal = {std::string(core::protocol::codes::UnknownProject), unknown_project(name)};
        return nullptr;
    }
    project = *found;
    const auto version = options_.sources.project_database ? options_.sources.project_database(project) : std::nullopt;
    if (!version) {
        refusal = {std::string(core::protocol::codes::NoDatabase), no_db_message};
        return nullptr;
    }
    const auto install = find_installed_mariadb(installed(), *version);
    if (!install) {
        refusal = {std::string(core::protocol::codes::NotInstalled), not_installed_message(*version)};
        return nullptr;
    }
    const std::string series = core::version_to_series(install->version);
    auto server = find_server(series);
    if (!server)
        series_off_refusal(installed(), series, refusal);
    return server;
}

std::shared_ptr<DatabaseServer> DatabaseService::find_project_database(const std::string& name, core::Refusal& refusal)
{
    core::Project project;
    return project_server(name, name + " has no database in its zephrakon.json", project, refusal);
}

std::optional<std::string> DatabaseService::login_password(DatabaseServer& server, const std::string& database,
                                                           core::Refusal& refusal)
{
    const std::string secret = "mariadb-" + server.paths.series + "/" + database;
    if (auto password = secrets_.read_secret(secret))
        return password;
    auto password = core::random_password(kPasswordLength);
    auto kept = password ? secrets_.write_secret(secret, *password) : core::Result<void>();
    if (!password || !kept) {
        refusal = {std::string(core::protocol::codes::SecretFailed),
                   "can't keep the password: " + (kept ? std::string() : kept.error())};
        return std::nullopt;
    }
    return password;
}

std::optional<core::DatabaseLogin> DatabaseService::project_database_login(const std::string& name,
                                                                           core::Refusal& refusal, bool retry)
{
    std::string error;
    const auto config = core::load_config(core::config_path(options_.data_folder));
    const core::Project* registered = config ? find_project(*config, name) : nullptr;
    if (!registered) {
        refusal = {std::string(core::protocol::codes::UnknownProject), unknown_project(name)};
        return std::nullopt;
    }
    const std::string no_db = name + " has no database in its zephrakon.json (add one with: zeph use mariadb 11.4)";
    if (!options_.sources.project_database || !options_.sources.project_database(*registered)) {
        refusal = {std::string(core::protocol::codes::NoDatabase), no_db};
        return std::nullopt;
    }
    if (const auto held = is_project_held(name)) {
        held_refusal(name, *held, refusal);
        return std::nullopt;
    }
    const std::string database = core::project_database_name(*registered);
    if (core::is_reserved_database_name(database)) {
        std::string advice = core::is_mariadb_reserved_name(database)
            ? "rename the project (zeph rename " + name + " <other name>)"
            : "remove the project and add it again under another name (zeph remove " + name +
                ", then zeph add --name <other name>; its database " + database + " stays)";
        refusal = {std::string(core::protocol::codes::ReservedName),
                   "\"" + database + "\" is one of MariaDB's or shared sites' names; " + advice};
        return std::nullopt;
    }
    core::Project project;
    const auto server = project_server(name, no_db, project, refusal);
    if (!server)
        return std::nullopt;
    const ServerUse use(*server);
    if (retry)
        clear_failure(*server);
    if (!ensure_server_running(*server, error)) {
        refusal = {std::string(core::protocol::codes::DatabaseFailed), error};
        return std::nullopt;
    }
    std::lock_guard accounts(server->account_lock);
    if (const auto held = is_project_held(name)) {
        held_refusal(name, *held, refusal);
        return std::nullopt;
    }
    const auto password = login_password(*server, database, refusal);
    if (!password)
        return std::nullopt;
    if (!run_sql_as_root(*server, core::create_database_sql(database, database, *password), error, {*password})) {
        refusal = {std::string(core::protocol::codes::DatabaseFailed), error};
        return std::nullopt;
    }
    return core::DatabaseLogin{server->public_port, database, database, *password};
}

std::optional<core::DatabaseLogin> DatabaseService::shared_database_login(core::Refusal& refusal)
{
    std::string error;
    const auto config = core::load_config(core::config_path(options_.data_folder));
    std::optional<SharedDatabase> shared;
    if (!config)
        error = config.error();
    else if (options_.sources.shared_database)
        shared = options_.sources.shared_database(*config, error);
    if (!config || !shared) {
        refusal = {std::string(core::protocol::codes::ConfigUnreadable),
                   "Zephrakon's settings can't be used: " + error};
        return std::nullopt;
    }
    if (!shared->on) {
        refusal = {std::string(core::protocol::codes::SharedOff), "shared sites are off: zeph shared on"};
        return std::nullopt;
    }
    if (!shared->mariadb) {
        refusal = {std::string(core::protocol::codes::NoDatabase),
                   "shared sites have no database (choose one in Settings, or: zeph shared db 11.4)"};
        return std::nullopt;
    }
    for (const core::Project& project : config->projects) {
        const std::string database = core::project_database_name(project);
        if (core::is_reserved_database_name(database) && database.starts_with("www")) {
            refusal = {std::string(core::protocol::codes::ReservedName),
                       "the project " + project.name +
                           " uses a name shared sites' database needs (www, www_...); remove it and add it again under "
                           "another name first (zeph remove " +
                           project.name + ", then zeph add --name <other name>)"};
            return std::nullopt;
        }
    }
    const auto install = find_installed_mariadb(installed(), *shared->mariadb);
    const auto server = install ? find_server(core::version_to_series(install->version)) : nullptr;
    if (!server) {
        refusal = {std::string(core::protocol::codes::DatabaseOff),
                   "the shared sites' MariaDB " + *shared->mariadb +
                       " isn't installed or can't run yet (zeph install mariadb " + *shared->mariadb + ")"};
        return std::nullopt;
    }
    const ServerUse use(*server);
    if (!ensure_server_running(*server, error)) {
        refusal = {std::string(core::protocol::codes::DatabaseFailed), error};
        return std::nullopt;
    }
    std::lock_guard accounts(server->account_lock);
    const auto password = login_password(*server, "www", refusal);
    if (!password)
        return std::nullopt;
    if (!run_sql_as_root(*server, core::shared_login_sql(*password), error, {*password})) {
        refusal = {std::string(core::protocol::codes::DatabaseFailed), error};
        return std::nullopt;
    }
    return core::DatabaseLogin{server->public_port, "www", "www", *password};
}

bool DatabaseService::drop_project_database(const core::Project& project, core::Refusal& refusal, bool& dropped)
{
    dropped = false;
    std::string error;
    const auto config = core::load_config(core::config_path(options_.data_folder));
    if (!config) {
        refusal = {std::string(core::protocol::codes::ConfigUnreadable),
                   "Zephrakon's settings can't be used: " + config.error()};
        return false;
    }
    const std::string database = core::project_database_name(project);
    if (core::is_reserved_database_name(database)) {
        refusal = {std::string(core::protocol::codes::ReservedName),
                   "\"" + database +
                       "\" is one of MariaDB's or shared sites' names, so Zephrakon "
                       "never made it for " +
                       project.name +
                       " and won't delete it; remove the project "
                       "without its database"};
        return false;
    }
    for (const core::Project& other : config->projects) {
        if (other.name != project.name && core::project_database_name(other) == database) {
            refusal = {std::string(core::protocol::codes::DatabaseShared),
                       "the database " + database + " is also " + other.name +
                           "'s; remove the project without its database"};
            return false;
        }
    }
    const auto runtimes = installed();
    std::set<std::string> series_set;
    for (const core::InstalledRuntime& runtime : runtimes) {
        const std::string series = core::version_to_series(runtime.version);
        if (runtime.name == "mariadb" && !series.empty() && secrets_.read_secret("mariadb-" + series + "/" + database))
            series_set.insert(series);
    }
    if (options_.sources.project_database)
        if (const auto version = options_.sources.project_database(project))
            if (const auto install = find_installed_mariadb(runtimes, *version))
                series_set.insert(core::version_to_series(install->version));
    std::vector<std::string> done;
    const auto fail = [&](const std::string& series, core::Refusal failure) {
        if (!done.empty()) {
            std::string list;
            for (const std::string& finished : done)
                list += (list.empty() ? "MariaDB " : ", MariaDB ") + finished;
            failure.message = "the database " + database + " is already deleted on " + list + "; on MariaDB " + series +
                ": " + failure.message + ". Try again to finish.";
        }
        refusal = std::move(failure);
        return false;
    };
    for (const std::string& series : series_set) {
        const auto server = find_server(series);
        if (!server) {
            core::Refusal off;
            series_off_refusal(runtimes, series, off);
            return fail(series, off);
        }
        const ServerUse use(*server);
        clear_failure(*server);
        if (!ensure_server_running(*server, error))
            return fail(series, {std::string(core::protocol::codes::DatabaseFailed), error});
        std::lock_guard accounts(server->account_lock);
        const std::string secret = "mariadb-" + series + "/" + database;
        const bool had_secret = secrets_.read_secret(secret).has_value();
        if (!run_sql_as_root(*server, core::drop_database_sql(database, database), error))
            return fail(series,
                        {std::string(core::protocol::codes::DatabaseFailed),
                         "the database " + database + " couldn't be deleted: " + error});
        dropped = dropped || had_secret;
        if (!secrets_.delete_secret(secret))
            return fail(
                series,
                {std::string(core::protocol::codes::SecretFailed),
                 "the database " + database + " is deleted, but its password can't be removed from the secure store"});
        done.push_back(series);
    }
    return true;
}

nlohmann::json DatabaseService::series_databases_json(const std::string& series)
{
    std::shared_ptr<DatabaseServer> server;
    {
        std::lock_guard guard(lock_);
        server = server_of_locked(series);
    }
    nlohmann::json result = {{keys::Server, server ? server_status_json(*server) : nlohmann::json(nullptr)}};
    nlohmann::json databases = nlohmann::json::array();
    if (const auto config = core::load_config(core::config_path(options_.data_folder))) {
        for (const core::Project& project : config->projects) {
            const std::string database = core::project_database_name(project);
            if (!core::is_reserved_database_name(database) &&
                secrets_.read_secret("mariadb-" + series + "/" + database))
                databases.push_back(project.name);
        }
    }
    if (secrets_.read_secret("mariadb-" + series + "/www"))
        databases.push_back("_shared");
    result[keys::Databases] = databases;
    return result;
}

std::optional<std::uint64_t> DatabaseService::database_bytes(const std::string& name)
{
    const auto config = core::load_config(core::config_path(options_.data_folder));
    const core::Project* project = config ? find_project(*config, name) : nullptr;
    if (!project || !options_.sources.project_database)
        return std::nullopt;
    const auto version = options_.sources.project_database(*project);
    const auto install = version ? find_installed_mariadb(installed(), *version) : std::nullopt;
    if (!install)
        return std::nullopt;
    const auto paths = core::find_mariadb(install->folder, install->version, options_.data_folder);
    const fs::path folder = paths.datadir / core::project_database_name(*project);
    std::error_code code;
    if (fs::symlink_status(folder, code).type() != fs::file_type::directory)
        return std::nullopt;
    std::uint64_t total = 0;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        std::error_code size_error;
        if (it->symlink_status(size_error).type() == fs::file_type::regular) {
            const auto size = it->file_size(size_error);
            if (!size_error)
                total += size;  // a file gone meanwhile counts nothing
        }
    }
    return total;
}

}  // namespace zephrakon::service
