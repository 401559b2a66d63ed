/*
 * Gives out logins to the MariaDB databases of projects and of the shared sites, drops a project's
 * databases, and lists or measures them. A login goes from the config to a version, its installed
 * runtime and the server of that series, starts the server, then makes database and account by SQL
 * as root. Passwords are kept under a key of series and database name, and the same keys later
 * tell which series hold a database. SQL on accounts runs under the server's account_lock, taken
 * once the server is up.
 */
#include <set>
#include <system_error>

#include "core/mariadb/mariadb_paths.h"
#include "core/mariadb/sql_statements.h"
#include "core/names/database_names.h"
#include "core/protocol/database_codes.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/php_codes.h"
#include "core/protocol/registry_codes.h"
#include "core/secrets/random_password.h"
#include "core/settings/config_file.h"
#include "service/database/client_tools.h"
#include "service/database/database_service.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;

// Counts for new passwords only: login_password returns a stored one as it is, so a change here
// leaves existing logins alone.
constexpr std::size_t PasswordLength = 24;

std::string unknown_project(const std::string& name)
{
    return "there's no project called " + name;
}

// The pointer leads into config.projects, so the caller's config must outlive it. Null means that
// no project has exactly this name.
const core::Project* find_project(const core::AppConfig& config, const std::string& name)
{
    for (const core::Project& project : config.projects)
        if (project.name == name)
            return &project;
    return nullptr;
}

// One code for both holds, so that a client needs to know only one: the message tells a rename,
// which ends soon, from a removal.
base::Refusal held_refusal(const std::string& name, HoldReason reason)
{
    return base::refused(core::protocol::codes::Removing,
                         reason == HoldReason::renaming ? name + " is being renamed just now; try again in a moment"
                                                        : name + " is being removed from Zephrakon");
}

std::string not_installed_message(const std::string& version)
{
    return "MariaDB " + version + " isn't installed: download it in Settings → Runtimes (or: zeph install mariadb " +
        version + ")";
}

}  // namespace

// Finds the server but doesn't start it; a login does that afterwards. The install found decides
// the series: a project that asks for 11.4, with 11.4.5 and 11.4.8 installed, gets 11.4.8 and so
// the server of 11.4.
base::Result<std::shared_ptr<DatabaseServer>> DatabaseService::project_server(const std::string& name,
                                                                              const std::string& no_db_message)
{
    const auto config = core::load_config(core::config_path(options_.data_folder));
    const core::Project* found = config ? find_project(*config, name) : nullptr;
    if (!found)
        return base::refused(core::protocol::codes::UnknownProject, unknown_project(name));
    const auto version = options_.sources ? options_.sources->project_database(*found) : std::nullopt;
    if (!version)
        return base::refused(core::protocol::codes::NoDatabase, no_db_message);
    const auto install = find_installed_mariadb(installed(), *version);
    if (!install)
        return base::refused(core::protocol::codes::NotInstalled, not_installed_message(*version));
    const std::string series = core::version_to_series(install->version);
    auto server = find_server(series);
    // An installed series can still have no server, for instance while another program holds its
    // port; series_off_refusal finds the reason.
    if (!server)
        return series_off_refusal(installed(), series);
    return server;
}

base::Result<std::shared_ptr<DatabaseServer>> DatabaseService::find_project_database(const std::string& name)
{
    return project_server(name, name + " has no database in its zephrakon.json");
}

// Returns the stored password, or makes and stores one at first use. Callers hold the server's
// account_lock: without it, two of them could both find no secret, and the second would overwrite
// the password the first is about to use.
base::Result<std::string> DatabaseService::login_password(DatabaseServer& server, const std::string& database)
{
    // The key has the series, not the full version, so mariadb-11.4/shop stays valid when 11.4.5
    // gives way to 11.4.8. Other methods here build the same key by hand, so its form must change
    // in all of them together.
    const std::string secret = "mariadb-" + server.paths.series + "/" + database;
    if (auto password = secrets_.read_secret(secret))
        return std::move(*password);
    auto password = core::random_password(PasswordLength);
    if (!password)
        return base::refused(core::protocol::codes::SecretFailed, "can't keep the password: ");
    // Stored before any SQL uses it, so that no account is made with a password that wasn't kept;
    // if the SQL fails, the next try reads the same one.
    if (auto kept = secrets_.write_secret(secret, *password); !kept)
        return base::refused(core::protocol::codes::SecretFailed, "can't keep the password: " + kept.error());
    return std::move(*password);
}

namespace {

// Why the project's database name can't be made: it is one of MariaDB's or the shared sites'.
base::Refusal reserved_name_refusal(const std::string& name, const std::string& database)
{
    // MariaDB's own names are tested first and call for a rename. The names left are the shared
    // sites', where the project is to be added anew and the old database stays.
    std::string advice = core::is_mariadb_reserved_name(database)
        ? "rename the project (zeph rename " + name + " <other name>)"
        : "remove the project and add it again under another name (zeph remove " + name +
            ", then zeph add --name <other name>; its database " + database + " stays)";
    return base::refused(core::protocol::codes::ReservedName,
                         "\"" + database + "\" is one of MariaDB's or shared sites' names; " + advice);
}

}  // namespace

// Can be called again for the same project: the password comes back from the store and the SQL
// runs each time, also when the database exists.
base::Result<core::DatabaseLogin> DatabaseService::project_database_login(const std::string& name, bool retry)
{
    const auto config = core::load_config(core::config_path(options_.data_folder));
    const core::Project* registered = config ? find_project(*config, name) : nullptr;
    if (!registered)
        return base::refused(core::protocol::codes::UnknownProject, unknown_project(name));
    const std::string no_db = name + " has no database in its zephrakon.json (add one with: zeph use mariadb 11.4)";
    if (!options_.sources || !options_.sources->project_database(*registered))
        return base::refused(core::protocol::codes::NoDatabase, no_db);
    // An early look that spares a held project the server start. The one that decides comes later,
    // under account_lock.
    if (const auto held = is_project_held(name))
        return held_refusal(name, *held);
    const std::string database = core::project_database_name(*registered);
    if (core::is_reserved_database_name(database))
        return reserved_name_refusal(name, database);
    ZEPH_TRY(const auto found, project_server(name, no_db));
    const std::shared_ptr<DatabaseServer>& server = found;
    const ServerUse use(*server);
    if (retry)
        clear_failure(*server);
    if (auto running = ensure_server_running(*server); !running)
        return base::refused(core::protocol::codes::DatabaseFailed, running.error());
    std::lock_guard accounts(server->account_lock);
    // The start and the wait for the lock take time, and a hold may have begun meanwhile. Without
    // this second look, the SQL below could bring back a database that drop_project_database,
    // which takes the same lock, has just deleted.
    if (const auto held = is_project_held(name))
        return held_refusal(name, *held);
    ZEPH_TRY(const auto password, login_password(*server, database));
    if (auto made = run_sql_as_root(*server, core::create_database_sql(database, database, password), {password});
        !made)
        return base::refused(core::protocol::codes::DatabaseFailed, made.error());
    // Clients get the public port, which the series remembers in its port file, not the server's
    // internal one.
    return core::DatabaseLogin{server->public_port, database, database, password};
}

base::Result<core::DatabaseLogin> DatabaseService::shared_database_login()
{
    const auto config = core::load_config(core::config_path(options_.data_folder));
    if (!config)
        return base::refused(core::protocol::codes::ConfigUnreadable,
                             "Zephrakon's settings can't be used: " + config.error());
    const auto shared =
        options_.sources ? options_.sources->shared_database(*config) : base::Result<SharedDatabase>(base::failed(""));
    if (!shared)
        return base::refused(core::protocol::codes::ConfigUnreadable,
                             "Zephrakon's settings can't be used: " + shared.error());
    if (!shared->on)
        return base::refused(core::protocol::codes::SharedOff, "shared sites are off: zeph shared on");
    if (!shared->mariadb)
        return base::refused(core::protocol::codes::NoDatabase,
                             "shared sites have no database (choose one in Settings, or: zeph shared db 11.4)");
    // One project whose database has a shared sites' name is enough to refuse the shared login,
    // before any server is started. Reserved names that don't begin with www are MariaDB's and
    // don't clash with it, so they pass here.
    for (const core::Project& project : config->projects) {
        const std::string database = core::project_database_name(project);
        if (core::is_reserved_database_name(database) && database.starts_with("www"))
            return base::refused(core::protocol::codes::ReservedName,
                                 "the project " + project.name +
                                     " uses a name shared sites' database needs (www, www_...); remove it and add it "
                                     "again under another name first (zeph remove " +
                                     project.name + ", then zeph add --name <other name>)");
    }
    const auto install = find_installed_mariadb(installed(), *shared->mariadb);
    const auto server = install ? find_server(core::version_to_series(install->version)) : nullptr;
    if (!server)
        return base::refused(core::protocol::codes::DatabaseOff,
                             "the shared sites' MariaDB " + *shared->mariadb +
                                 " isn't installed or can't run yet (zeph install mariadb " + *shared->mariadb + ")");
    const ServerUse use(*server);
    if (auto running = ensure_server_running(*server); !running)
        return base::refused(core::protocol::codes::DatabaseFailed, running.error());
    std::lock_guard accounts(server->account_lock);
    ZEPH_TRY(const auto password, login_password(*server, "www"));
    if (auto made = run_sql_as_root(*server, core::shared_login_sql(password), {password}); !made)
        return base::refused(core::protocol::codes::DatabaseFailed, made.error());
    return core::DatabaseLogin{server->public_port, "www", "www", password};
}

namespace {

// Why the project's database mustn't be dropped: its name is reserved, or another project uses it.
std::optional<base::Refusal> drop_refusal(const core::AppConfig& config, const core::Project& project,
                                          const std::string& database)
{
    // Comes first because a project whose database name is www would otherwise have the shared
    // sites' database dropped.
    if (core::is_reserved_database_name(database))
        return base::refused(core::protocol::codes::ReservedName,
                             "\"" + database +
                                 "\" is one of MariaDB's or shared sites' names, so Zephrakon "
                                 "never made it for " +
                                 project.name +
                                 " and won't delete it; remove the project "
                                 "without its database");
    // Two projects with different names can end up with the same database name, so the databases
    // are compared. The project itself is skipped by its name and needn't be in the config any
    // more.
    for (const core::Project& other : config.projects) {
        if (other.name != project.name && core::project_database_name(other) == database)
            return base::refused(core::protocol::codes::DatabaseShared,
                                 "the database " + database + " is also " + other.name +
                                     "'s; remove the project without its database");
    }
    return std::nullopt;
}

// A failure on `series` after the database was dropped on the series of `done` says so.
base::Refusal partly_dropped(const std::string& database, const std::vector<std::string>& done,
                             const std::string& series, base::Refusal failure)
{
    if (done.empty())
        return failure;
    std::string list;
    for (const std::string& finished : done)
        list += (list.empty() ? "MariaDB " : ", MariaDB ") + finished;
    // With 10.11 done and a failure on 11.4, the text begins "the database shop is already deleted
    // on MariaDB 10.11; on MariaDB 11.4:". The refusal's code stays, so a client still sees which
    // kind of failure it was.
    failure.message = "the database " + database + " is already deleted on " + list + "; on MariaDB " + series + ": " +
        failure.message + ". Try again to finish.";
    return failure;
}

}  // namespace

// A project that moved from 10.11 to 11.4 can have a database on both. Stored passwords show where
// logins were made, and the series the project uses now is added even without one. The set turns
// installs 11.4.5 and 11.4.8 into a single 11.4.
std::set<std::string> DatabaseService::series_with_database(const std::vector<core::InstalledRuntime>& runtimes,
                                                            const core::Project& project, const std::string& database)
{
    std::set<std::string> series_set;
    for (const core::InstalledRuntime& runtime : runtimes) {
        const std::string series = core::version_to_series(runtime.version);
        if (runtime.name == "mariadb" && !series.empty() && secrets_.read_secret("mariadb-" + series + "/" + database))
            series_set.insert(series);
    }
    if (options_.sources)
        if (const auto version = options_.sources->project_database(project))
            if (const auto install = find_installed_mariadb(runtimes, *version))
                series_set.insert(core::version_to_series(install->version));
    return series_set;
}

// Takes the series one at a time and stops at the first failure; what is dropped by then stays
// dropped. The result is true if at least one series had a stored password, so a drop that found
// none gives false even though its SQL ran.
base::Result<bool> DatabaseService::drop_project_database(const core::Project& project)
{
    const auto config = core::load_config(core::config_path(options_.data_folder));
    // Without the config there's no telling whether another project uses the same database, so
    // nothing is dropped.
    if (!config)
        return base::refused(core::protocol::codes::ConfigUnreadable,
                             "Zephrakon's settings can't be used: " + config.error());
    const std::string database = core::project_database_name(project);
    if (auto refusal = drop_refusal(*config, project, database))
        return std::move(*refusal);
    const auto runtimes = installed();
    bool dropped = false;
    std::vector<std::string> done;
    for (const std::string& series : series_with_database(runtimes, project, database)) {
        const auto server = find_server(series);
        if (!server)
            return partly_dropped(database, done, series, series_off_refusal(runtimes, series));
        const ServerUse use(*server);
        clear_failure(*server);
        if (auto running = ensure_server_running(*server); !running)
            return partly_dropped(database, done, series,
                                  base::refused(core::protocol::codes::DatabaseFailed, running.error()));
        std::lock_guard accounts(server->account_lock);
        const std::string secret = "mariadb-" + series + "/" + database;
        const bool had_secret = secrets_.read_secret(secret).has_value();
        if (auto deleted = run_sql_as_root(*server, core::drop_database_sql(database, database)); !deleted)
            return partly_dropped(
                database, done, series,
                base::refused(core::protocol::codes::DatabaseFailed,
                              "the database " + database + " couldn't be deleted: " + deleted.error()));
        dropped = dropped || had_secret;
        // The password goes last: if it went first and the drop failed, series_with_database might
        // not find this series at the next try. When only this removal fails, the password still
        // there leads the next try back here.
        if (!secrets_.delete_secret(secret))
            return partly_dropped(database, done, series,
                                  base::refused(core::protocol::codes::SecretFailed,
                                                "the database " + database +
                                                    " is deleted, but its password can't be removed from the secure "
                                                    "store"));
        done.push_back(series);
    }
    return dropped;
}

// Goes by stored passwords and doesn't ask MariaDB, so the list is complete even if the series has
// no server. Entries are project names, not database names.
SeriesDatabases DatabaseService::series_databases(const std::string& series)
{
    std::shared_ptr<DatabaseServer> server;
    {
        // The lock covers just the lookup; the shared_ptr keeps the server alive for the status
        // read after it.
        std::lock_guard guard(lock_);
        server = server_of_locked(series);
    }
    SeriesDatabases listing;
    if (server)
        listing.server = server_status(*server);
    if (const auto config = core::load_config(core::config_path(options_.data_folder))) {
        for (const core::Project& project : config->projects) {
            const std::string database = core::project_database_name(project);
            // Without this test, a project whose database name is www would match the shared
            // sites' password and be listed for their database.
            if (!core::is_reserved_database_name(database) &&
                secrets_.read_secret("mariadb-" + series + "/" + database))
                listing.databases.push_back(project.name);
        }
    }
    if (secrets_.read_secret("mariadb-" + series + "/www"))
        listing.databases.push_back("_shared");
    return listing;
}

// Adds up file sizes on disk, so the server needn't run. Nullopt means there's no folder to
// measure, or no way to find it; 0 means the folder is there but no file in it counted.
std::optional<std::uint64_t> DatabaseService::database_bytes(const std::string& name)
{
    const auto config = core::load_config(core::config_path(options_.data_folder));
    const core::Project* project = config ? find_project(*config, name) : nullptr;
    if (!project || !options_.sources)
        return std::nullopt;
    const auto version = options_.sources->project_database(*project);
    const auto install = version ? find_installed_mariadb(installed(), *version) : std::nullopt;
    if (!install)
        return std::nullopt;
    const auto paths = core::find_mariadb(install->folder, install->version, options_.data_folder);
    const fs::path folder = paths.datadir / core::project_database_name(*project);
    std::error_code code;
    // symlink_status doesn't follow links, so a link in the folder's place isn't measured.
    if (fs::symlink_status(folder, code).type() != fs::file_type::directory)
        return std::nullopt;
    std::uint64_t total = 0;
    // Only the folder's own files count, not those in subfolders. An error while stepping ends the
    // walk with the sum so far, whereas one on a single file goes to size_error and just skips
    // that file.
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
