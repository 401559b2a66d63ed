#include "cli/backup_commands.h"

#include <system_error>

#include "cli/command_table.h"
#include "cli/job_follower.h"
#include "cli/project_lines.h"
#include "cli/questions.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "cli/text_formats.h"
#include "client/job_state.h"
#include "client/project_entries.h"
#include "client/requests.h"
#include "core/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"

namespace zephrakon::cli {
namespace {

namespace keys = core::protocol::keys;
using core::int64_member_wrapped;
using core::text_or_empty;
using nlohmann::json;

constexpr std::uint32_t kBackupTimeLimitMs = 200000;
constexpr const char* kRestoreUsage =
    "Usage: zeph restore <project> <backup.zip> [--files-only | --database-only] [--install | --no-install] [--yes]\n";

std::filesystem::path full_path(const std::filesystem::path& path)
{
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    return ignored ? path : full.lexically_normal();
}

std::string path_text(const std::filesystem::path& path)
{
    const std::string& bytes = path.native();
    return core::is_valid_utf8(bytes) ? bytes : std::string();
}

bool is_job_reply(const std::optional<client::Response>& reply)
{
    return reply && reply->ok && reply->result.is_object() && reply->result.contains(keys::Job);
}

// Starts the job of the request and follows it; its last state, or none (already said why).
std::optional<json> run_job(client::ServiceClient& service, const std::optional<client::Response>& reply,
                            Console& console)
{
    const auto id = int64_member_wrapped(reply->result, keys::Job).value_or(0);
    return wait_for_job(service, static_cast<std::uint64_t>(id), console.out, console.err);
}

}  // namespace

bool print_restore_notes(const json& inspected, InstallChoice install, Console& console)
{
    if (install != InstallChoice::not_given)
        return install == InstallChoice::install;
    if (core::bool_member(inspected, keys::MadeHere).value_or(false))
        return true;
    if (const json* left_out = core::array_member(inspected, keys::LeftOut); left_out != nullptr && !left_out->empty())
        console.out << "This backup was made on another computer, so the packages it left out aren't installed\n"
                       "(installing runs the packages' own scripts as you). Add --install to install them.\n";
    return false;
}

int backup_command(const CommandLine& line, Console& console)
{
    std::string project;
    std::optional<std::filesystem::path> to;
    bool database = true;
    bool usage = false;
    for (std::size_t index = 1; index < line.words.size(); ++index) {
        const std::string& word = line.words[index];
        if (word == "--to" && index + 1 < line.words.size())
            to = line.paths[++index];
        else if (word == "--no-database")
            database = false;
        else if (!project.empty() || word.starts_with("-"))
            usage = true;
        else
            project = word;
    }
    if (usage || project.empty()) {
        console.err << "Usage: zeph backup <project> [--to <file.zip>] [--no-database]\n"
                       "(vendor, node_modules and .venv are left out; composer, npm and pip bring them back)\n";
        return ExitUsage;
    }
    auto service = connect_or_start_service(kBackupTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const std::optional<std::string> target = to ? std::optional(path_text(full_path(*to))) : std::nullopt;
    catch_interrupts();
    const auto reply = service->call(client::requests::backup_start(project, database, target));
    if (!is_job_reply(reply))
        return print_stopped_answering(reply, console.err);
    const auto job = run_job(*service, reply, console);
    if (!job)
        return ExitFailed;
    const client::JobState state = client::read_job_state(*job);
    if (state == client::JobState::done) {
        console.out << "Backed up " << project << ": " << text_or_empty(*job, keys::File) << " ("
                    << format_byte_size(static_cast<std::uint64_t>(int64_member_wrapped(*job, keys::Size).value_or(0)))
                    << ")\n";
        return ExitDone;
    }
    if (state == client::JobState::cancelled) {
        console.out << "Backup cancelled; nothing was saved.\n";
        return ExitCancelled;
    }
    console.err << "The backup failed: " << text_or_empty(*job, keys::Error) << "\n";
    return ExitFailed;
}

int restore_command(const CommandLine& line, Console& console)
{
    if (line.words.size() < 2) {
        console.err << kRestoreUsage;
        return ExitUsage;
    }
    bool files = true;
    bool database = true;
    bool yes = false;
    bool usage = false;
    InstallChoice install = InstallChoice::not_given;
    std::string project;
    std::optional<std::filesystem::path> file;
    for (std::size_t index = 1; index < line.words.size(); ++index) {
        const std::string& word = line.words[index];
        if (word == "--files-only")
            database = false;
        else if (word == "--database-only")
            files = false;
        else if (word == "--install" || word == "--no-install")
            install = word == "--install" ? InstallChoice::install : InstallChoice::no_install;
        else if (word == "--yes" || word == "-y")
            yes = true;
        else if (word.starts_with("-") || (!project.empty() && file))
            usage = true;
        else if (project.empty())
            project = word;
        else
            file = line.paths[index];
    }
    if (usage || project.empty() || !file || (!files && !database)) {
        console.err << kRestoreUsage;
        return ExitUsage;
    }
    auto service = connect_or_start_service(kBackupTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const std::string backup = path_text(full_path(*file));
    const auto inspected = service->call(client::requests::backup_inspect(backup));
    if (!inspected || !inspected->ok || !inspected->result.is_object())
        return print_stopped_answering(inspected, console.err);
    const json& info = inspected->result;
    const bool has_database = info.contains(keys::Database) && info[keys::Database] == true;
    // Unknown counts as having one: the service then says what it did.
    const bool into_database = !(database && has_database) || project_has_database(*service, project).value_or(true);
    if (!files && has_database && !into_database) {
        console.err << project << " has no database, so the backup's database can't be restored.\n";
        return ExitFailed;
    }
    if (!yes) {
        console.out << "Restore " << project << " from the backup of " << text_or_empty(info, keys::Date) << "?\n";
        if (files)
            console.out << "  Its files are replaced; today's are moved to a folder beside it.\n";
        if (database && has_database && into_database)
            console.out << "  Its database " << project_database_of(*service, project)
                        << " is replaced; today's is saved as a .sql next to the backup.\n";
        else if (database && has_database)
            console.out << "  The backup's database isn't restored: " << project << " has no database.\n";
        console.out << "  The project stops while it's restored, then starts again. [y/N] ";
        if (!answered_yes(console)) {
            console.out << "Nothing was changed.\n";
            return ExitFailed;
        }
    }
    const bool install_flag = files && print_restore_notes(info, install, console);
    catch_interrupts();
    const auto reply =
        service->call(client::requests::backup_restore(project, backup, files, database && has_database, install_flag));
    if (!is_job_reply(reply))
        return print_stopped_answering(reply, console.err);
    const auto job = run_job(*service, reply, console);
    if (!job)
        return ExitFailed;
    const client::JobState state = client::read_job_state(*job);
    if (state == client::JobState::done) {
        console.out << project
                    << (into_database ? " is restored from the backup.\n" : "'s files are restored from the backup.\n");
        if (job->contains(keys::SetAside))
            console.out << "Today's files are in " << text_or_empty(*job, keys::SetAside) << "\n";
        if (job->contains(keys::SavedDatabase))
            console.out << "Today's database is in " << text_or_empty(*job, keys::SavedDatabase) << "\n";
        // A restore that couldn't finish everything says what is left.
        if (job->contains(keys::Error))
            console.err << text_or_empty(*job, keys::Error) << "\n";
        return ExitDone;
    }
    if (state == client::JobState::cancelled) {
        console.out << "Restore cancelled; nothing was changed.\n";
        return ExitCancelled;
    }
    console.err << "The restore failed: " << text_or_empty(*job, keys::Error) << "\n";
    return ExitFailed;
}

int add_from_backup(const std::filesystem::path& backup, const std::string& name, InstallChoice install,
                    Console& console)
{
    const std::string file = path_text(full_path(backup));
    auto service = connect_or_start_service(kBackupTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const auto inspected = service->call(client::requests::backup_inspect(file));
    if (!inspected) {
        console.err << "Zephrakon stopped answering.\n";
        return ExitFailed;
    }
    if (!inspected->ok || !inspected->result.is_object()) {
        console.err << inspected->message << "\n";
        return ExitFailed;
    }
    const bool install_flag = print_restore_notes(inspected->result, install, console);
    catch_interrupts();
    const auto reply = service->call(client::requests::project_from_backup(file, install_flag, name));
    if (!is_job_reply(reply))
        return print_stopped_answering(reply, console.err);
    std::string project = text_or_empty(reply->result, keys::Name);
    if (project.empty())
        project = name;
    console.out << "Making " << project << " in " << text_or_empty(reply->result, keys::Folder) << "\n";
    const auto job = run_job(*service, reply, console);
    if (!job)
        return ExitFailed;
    const client::JobState state = client::read_job_state(*job);
    if (state == client::JobState::done) {
        console.out << "Added " << project << " from the backup.\n";
        const auto list = service->call(client::requests::projects_list());
        const auto entries = list && list->ok ? client::read_project_entries(list->result) : std::nullopt;
        for (const client::ProjectEntry& entry : entries.value_or(std::vector<client::ProjectEntry>{}))
            if (entry.name == project)
                print_project_line(entry, console);
        return ExitDone;
    }
    if (state == client::JobState::cancelled) {
        const std::string error = text_or_empty(*job, keys::Error);
        console.out << (error.empty() ? "cancelled" : error) << "\n";
        return ExitCancelled;
    }
    console.err << "It couldn't be made: " << text_or_empty(*job, keys::Error) << "\n";
    return ExitFailed;
}

}  // namespace zephrakon::cli
