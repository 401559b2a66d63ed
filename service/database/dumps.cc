/*
 * Dumps a project's database to a file and loads one back by running the MariaDB client programs
 * with the project's own login. Both directions go through transfer_database, which gets the login
 * and server, sees that the server runs and starts the tool with the arguments built here. An
 * import has up to two passes: a failure in the main file fails the import, while one in the
 * optional file of routines and events only becomes a warning. The login is refreshed after the
 * passes, whatever they gave.
 */
#include "core/encodings/text_paths.h"
#include "core/protocol/database_codes.h"
#include "service/database/client_tools.h"
#include "service/database/database_service.h"
#include "service/database/dump_arguments.h"

namespace zephrakon::service {

// --single-transaction reads transactional tables from one consistent snapshot without locking
// them. Routines and events have to be asked for, as a dump leaves them out by default, and
// --hex-blob keeps binary columns intact in a text file.
std::vector<std::string> dump_arguments(const std::string& database, const std::string& result_file)
{
    return {"--single-transaction",
            "--triggers",
            "--routines",
            "--events",
            "--hex-blob",
            "--default-character-set=utf8mb4",
            "--result-file=" + result_file,
            database};
}

std::vector<std::string> import_arguments(bool force)
{
    // No client command of the file (\! and the like) may reach the file system or a shell.
    std::vector<std::string> arguments{"--batch", "--binary-mode", "--sandbox", "--local-infile=0",
                                       "--default-character-set=utf8mb4"};
    // With --force the client goes on after a failed statement, so one refused routine doesn't
    // stop those after it.
    if (force)
        arguments.push_back("--force");
    return arguments;
}

base::Result<DatabaseService::ProjectTarget> DatabaseService::project_target(const std::string& name)
{
    // The login comes first because that step makes the database when needed; the look-up after it
    // only finds the server.
    ZEPH_TRY(auto login, project_database_login(name, true));
    ZEPH_TRY(auto found, find_project_database(name));
    return ProjectTarget{std::move(login), std::move(found)};
}

base::Result<void> DatabaseService::transfer_database(const std::string& name, bool export_dump,
                                                      const std::filesystem::path& folder,
                                                      const std::filesystem::path& input,
                                                      const std::atomic<bool>& cancel)
{
    ZEPH_TRY(const auto target, project_target(name));
    const core::DatabaseLogin& login = target.login;
    DatabaseServer& server = *target.server;
    // Held until the return, so the idle check doesn't stop the server during a long transfer.
    const ServerUse use(server);
    if (auto running = ensure_server_running(server); !running)
        return base::refused(core::protocol::codes::DatabaseFailed, running.error());
    const auto ran = export_dump
        ? run_client_tool(server, server.paths.dump, login, dump_arguments(login.database, "database.sql"), folder, {},
                          cancel)
        : run_client_tool(server, server.paths.client, login, import_arguments(false), folder, input, cancel);
    // The flag picks the code only when the tool failed: a run that finished before a cancel took
    // effect still succeeds.
    if (!ran)
        return base::refused(cancel.load() ? core::protocol::codes::Cancelled : core::protocol::codes::DatabaseFailed,
                             ran.error());
    return base::succeeded();
}

base::Result<void> DatabaseService::export_database(const std::string& name, const std::filesystem::path& folder,
                                                    const std::atomic<bool>& cancel)
{
    return transfer_database(name, true, folder, {}, cancel);
}

std::string DatabaseService::load_extras(const std::string& name, const std::filesystem::path& extras_file,
                                         const std::atomic<bool>& cancel)
{
    const auto target = project_target(name);
    if (!target)
        return target.error();
    DatabaseServer& server = *target->server;
    const ServerUse use(server);
    if (auto running = ensure_server_running(server); !running)
        return running.error();
    const auto output = run_client_tool(server, server.paths.client, target->login, import_arguments(true),
                                        extras_file.parent_path(), extras_file, cancel);
    if (!output)
        return output.error();
    // Since --force goes on past failed statements, a run that passed can still hold some; they
    // show as lines such as "ERROR 1064 (42000)" in the output.
    if (output->find("ERROR ") != std::string::npos)
        return core::path_to_utf8(server.paths.client.filename()) + ": " + *output;
    return {};
}

base::Result<std::string> DatabaseService::import_database(const std::string& name,
                                                           const std::filesystem::path& main_file,
                                                           const std::filesystem::path& extras_file,
                                                           const std::atomic<bool>& cancel)
{
    auto loaded = transfer_database(name, false, main_file.parent_path(), main_file, cancel);
    std::string warning;
    if (loaded && !extras_file.empty() && !cancel.load()) {
        if (const std::string failure = load_extras(name, extras_file, cancel); !failure.empty())
            warning = "some of its routines or events couldn't be made with the project's own login: " + failure;
    }
    // The login is brought up to date again: the loaded statements may have changed it.
    auto last = project_database_login(name, true);
    // The load's refusal goes before the login's, so the caller hears of the first failure.
    if (!loaded)
        return std::move(loaded).refusal();
    if (!last)
        return std::move(last).refusal();
    return warning;
}

}  // namespace zephrakon::service
