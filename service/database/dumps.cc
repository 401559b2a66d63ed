#include "core/encodings/text_paths.h"
#include "core/protocol/database_codes.h"
#include "service/database/client_tools.h"
#include "service/database/database_service.h"
#include "service/database/dump_arguments.h"

namespace zephrakon::service {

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
    if (force)
        arguments.push_back("--force");
    return arguments;
}

bool DatabaseService::transfer_database(const std::string& name, bool export_dump, const std::filesystem::path& folder,
                                        const std::filesystem::path& input, const std::atomic<bool>& cancel,
                                        core::Refusal& refusal)
{
    const auto login = project_database_login(name, refusal, true);
    if (!login)
        return false;
    const auto server = find_project_database(name, refusal);
    if (!server)
        return false;
    const ServerUse use(*server);
    std::string error;
    if (!ensure_server_running(*server, error)) {
        refusal = {std::string(core::protocol::codes::DatabaseFailed), error};
        return false;
    }
    const bool ok = export_dump
        ? run_client_tool(*server, server->paths.dump, *login, dump_arguments(login->database, "database.sql"), folder,
                          {}, cancel, error)
        : run_client_tool(*server, server->paths.client, *login, import_arguments(false), folder, input, cancel, error);
    if (!ok) {
        refusal = {
            std::string(cancel.load() ? core::protocol::codes::Cancelled : core::protocol::codes::DatabaseFailed),
            error};
        return false;
    }
    return true;
}

bool DatabaseService::export_database(const std::string& name, const std::filesystem::path& folder,
                                      const std::atomic<bool>& cancel, core::Refusal& refusal)
{
    return transfer_database(name, true, folder, {}, cancel, refusal);
}

bool DatabaseService::import_database(const std::string& name, const std::filesystem::path& main_file,
                                      const std::filesystem::path& extras_file, const std::atomic<bool>& cancel,
                                      core::Refusal& refusal, std::string* warning)
{
    bool ok = transfer_database(name, false, main_file.parent_path(), main_file, cancel, refusal);
    if (ok && !extras_file.empty() && !cancel.load()) {
        core::Refusal extras_refusal;
        std::string failure;
        const auto login = project_database_login(name, extras_refusal, true);
        const auto server = login ? find_project_database(name, extras_refusal) : nullptr;
        if (!server) {
            failure = extras_refusal.message;
        } else {
            const ServerUse use(*server);
            std::string error;
            std::string output;
            if (!ensure_server_running(*server, error) ||
                !run_client_tool(*server, server->paths.client, *login, import_arguments(true),
                                 extras_file.parent_path(), extras_file, cancel, error, &output))
                failure = error;
            else if (output.find("ERROR ") != std::string::npos)
                failure = core::path_to_utf8(server->paths.client.filename()) + ": " + output;
        }
        if (!failure.empty() && warning)
            *warning = "some of its routines or events couldn't be made with the project's own login: " + failure;
    }
    core::Refusal last;
    if (!project_database_login(name, last, true) && ok) {
        refusal = last;
        ok = false;
    }
    return ok;
}

}  // namespace zephrakon::service
