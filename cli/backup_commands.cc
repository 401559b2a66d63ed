/*
 * Turns the backup, restore and add-from-backup commands into requests to the service and follows
 * the jobs these start. The two commands that parse words settle usage errors before they connect;
 * add_from_backup gets its choices ready made. A path is made absolute before it is sent, and
 * where a backup is read it is inspected first, which decides whether packages get installed. The
 * reply to the starting request must name a job; run_job waits for that job's last state, which
 * becomes the output and the exit code.
 */
#include "cli/backup_commands.h"

#include <string_view>
#include <system_error>

#include "cli/command_table.h"
#include "cli/job_follower.h"
#include "cli/project_lines.h"
#include "cli/questions.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "cli/text_formats.h"
#include "client/backup_inspection.h"
#include "client/backup_job.h"
#include "client/job_state.h"
#include "client/project_entries.h"
#include "client/project_from_backup.h"
#include "client/requests.h"
#include "core/encodings/text_paths.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

// In milliseconds, so 200 seconds; all three commands connect with it.
constexpr std::uint32_t BackupTimeLimitMs = 200000;
constexpr const char* RestoreUsage =
    "Usage: zeph restore <project> <backup.zip> [--files-only | --database-only] [--install | --no-install] [--yes]\n";

// The service is another process with a current folder of its own, so a relative path has to be
// resolved here. In /srv/a, "../b.zip" becomes /srv/a/../b.zip and then /srv/b.zip. This works on
// the text alone: the file needn't exist and symbolic links aren't followed. If the current folder
// can't be read, the path is returned as given.
std::filesystem::path full_path(const std::filesystem::path& path)
{
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    return ignored ? path : full.lexically_normal();
}

// A Linux file name may hold any bytes, but JSON text must be UTF-8. A name that isn't valid gives
// an empty string.
std::string path_text(const std::filesystem::path& path)
{
    const std::string& bytes = path.native();
    return core::is_valid_utf8(bytes) ? bytes : std::string();
}

// True only for a reply that came, was accepted and names a job. The commands test this before
// run_job, which dereferences the reply without a check of its own.
bool is_job_reply(const std::optional<client::Response>& reply)
{
    return reply && reply->ok && client::read_started_job(reply->result).has_value();
}

// Starts the job of the request and follows it; its last state, or none (already said why).
std::optional<client::BackupJob> run_job(client::ServiceClient& service, const std::optional<client::Response>& reply,
                                         Console& console)
{
    const std::int64_t id = client::read_started_job(reply->result).value_or(0);
    const std::optional<json> job = wait_for_job(service, static_cast<std::uint64_t>(id), console.out, console.err);
    return job ? std::optional(client::read_backup_job(*job)) : std::nullopt;
}

// The exit of a job that didn't end done: cancelled, said with `cancelled`, or failed, said with
// `failed` and the job's reason.
int unfinished_job_exit(const client::BackupJob& job, std::string_view cancelled, std::string_view failed,
                        Console& console)
{
    // Every state other than cancelled is treated as a failure here, so callers deal with done
    // first. Cancelling was the user's wish and is said on the normal output; a failure goes to
    // the error output.
    if (job.state == client::JobState::cancelled) {
        console.out << cancelled << "\n";
        return ExitCancelled;
    }
    console.err << failed << job.error.value_or("") << "\n";
    return ExitFailed;
}

}  // namespace

// Answers whether the left-out packages are to be installed, and prints a note only when it
// decides against it by itself. An explicit choice wins, then a backup made on this computer means
// yes. For one from elsewhere the default is no, because installing would run scripts that came
// with it.
bool print_restore_notes(const client::BackupInspection& inspected, InstallChoice install, Console& console)
{
    if (install != InstallChoice::not_given)
        return install == InstallChoice::install;
    if (inspected.made_here)
        return true;
    if (inspected.left_out)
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
        // The value is taken from paths at the same index as in words, and stepping over it keeps
        // it from being read as the project. When --to is the last word this test fails, and the
        // word ends up as a usage error because of its dash.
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
    auto service = connect_or_start_service(BackupTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const std::optional<std::string> target = to ? std::optional(path_text(full_path(*to))) : std::nullopt;
    // Called before the request rather than after the reply, so there is no moment when the job
    // runs and interrupts aren't caught yet.
    catch_interrupts();
    const auto reply = service->call(client::requests::backup_start(project, database, target));
    if (!is_job_reply(reply))
        return print_stopped_answering(reply, console.err);
    const auto job = run_job(*service, reply, console);
    if (!job)
        return ExitFailed;
    const client::JobState state = job->state;
    if (state == client::JobState::done) {
        console.out << "Backed up " << project << ": " << job->file << " ("
                    << format_byte_size(static_cast<std::uint64_t>(job->size)) << ")\n";
        return ExitDone;
    }
    return unfinished_job_exit(*job, "Backup cancelled; nothing was saved.", "The backup failed: ", console);
}

int restore_command(const CommandLine& line, Console& console)
{
    if (line.words.size() < 2) {
        console.err << RestoreUsage;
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
        // Each of these two switches off the other half, so giving both leaves nothing to restore,
        // which the check after the loop refuses. Of --install and --no-install the last one given
        // counts. The first plain word is the project, the second the backup, and a third is a
        // usage error.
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
        console.err << RestoreUsage;
        return ExitUsage;
    }
    auto service = connect_or_start_service(BackupTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const std::string backup = path_text(full_path(*file));
    const auto inspected = service->call(client::requests::backup_inspect(backup));
    if (!inspected || !inspected->ok || !inspected->result.is_object())
        return print_stopped_answering(inspected, console.err);
    const client::BackupInspection info = client::read_backup_inspection(inspected->result);
    const bool has_database = info.has_database;
    // Unknown counts as having one: the service then says what it did.
    const bool into_database = !(database && has_database) || project_has_database(*service, project).value_or(true);
    // into_database is false only when the backup's database is wanted and the project is known to
    // have none. With --database-only nothing remains to be done then; otherwise the files are
    // still restored.
    if (!files && has_database && !into_database) {
        console.err << project << " has no database, so the backup's database can't be restored.\n";
        return ExitFailed;
    }
    // --yes skips the summary along with the question, but not the note about packages further
    // down.
    if (!yes) {
        console.out << "Restore " << project << " from the backup of " << info.date << "?\n";
        if (files)
            console.out << "  Its files are replaced; today's are moved to a folder beside it.\n";
        if (database && has_database && into_database)
            console.out << "  Its database " << project_database_of(*service, project)
                        << " is replaced; today's is saved as a .sql next to the backup.\n";
        else if (database && has_database)
            console.out << "  The backup's database isn't restored: " << project << " has no database.\n";
        console.out << "  The project stops while it's restored, then starts again. [y/N] ";
        // Declining gives the failure code, so a script can tell it from a finished restore.
        if (!answered_yes(console)) {
            console.out << "Nothing was changed.\n";
            return ExitFailed;
        }
    }
    // With --database-only the left side is false: no note is printed and nothing is installed,
    // even if --install was given.
    const bool install_flag = files && print_restore_notes(info, install, console);
    // Only after the question, so catching starts with the work and not while the prompt waits.
    catch_interrupts();
    const auto reply =
        service->call(client::requests::backup_restore(project, backup, files, database && has_database, install_flag));
    if (!is_job_reply(reply))
        return print_stopped_answering(reply, console.err);
    const auto job = run_job(*service, reply, console);
    if (!job)
        return ExitFailed;
    const client::JobState state = job->state;
    if (state == client::JobState::done) {
        // into_database is also true when no database was wanted or the backup holds none, so the
        // wording about files alone appears just where the backup's database was passed over.
        console.out << project
                    << (into_database ? " is restored from the backup.\n" : "'s files are restored from the backup.\n");
        if (job->set_aside)
            console.out << "Today's files are in " << *job->set_aside << "\n";
        if (job->saved_database)
            console.out << "Today's database is in " << *job->saved_database << "\n";
        // A restore that couldn't finish everything says what is left.
        if (job->error)
            console.err << *job->error << "\n";
        return ExitDone;
    }
    return unfinished_job_exit(*job, "Restore cancelled; nothing was changed.", "The restore failed: ", console);
}

// Makes a new project, so there is nothing to replace and no question to ask. An empty error text
// from a cancelled job is covered at the end.
int add_from_backup(const std::filesystem::path& backup, const std::string& name, InstallChoice install,
                    Console& console)
{
    const std::string file = path_text(full_path(backup));
    auto service = connect_or_start_service(BackupTimeLimitMs, console.err);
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
    const bool install_flag = print_restore_notes(client::read_backup_inspection(inspected->result), install, console);
    catch_interrupts();
    const auto reply = service->call(client::requests::project_from_backup(file, install_flag, name));
    if (!is_job_reply(reply))
        return print_stopped_answering(reply, console.err);
    // The same reply carries the job's number and the new project's name and folder, so it is read
    // a second time here.
    const client::ProjectFromBackup made = client::read_project_from_backup(reply->result);
    // The name in the reply goes before the one asked for: if "shop" was asked for and the reply
    // says "shop-2", the messages and the search in the list below use "shop-2".
    const std::string project = made.name.empty() ? name : made.name;
    console.out << "Making " << project << " in " << made.folder << "\n";
    const auto job = run_job(*service, reply, console);
    if (!job)
        return ExitFailed;
    const client::JobState state = job->state;
    if (state == client::JobState::done) {
        console.out << "Added " << project << " from the backup.\n";
        // Asked for only once the job is done. If the list can't be had, the project's line is
        // left out and the command still succeeds.
        const auto list = service->call(client::requests::projects_list());
        const auto entries = list && list->ok ? client::read_project_entries(list->result) : std::nullopt;
        for (const client::ProjectEntry& entry : entries.value_or(std::vector<client::ProjectEntry>{}))
            if (entry.name == project)
                print_project_line(entry, console);
        return ExitDone;
    }
    // A cancelled job is reported with its own error text, or with the word "cancelled" if that is
    // empty. For a failed job, unfinished_job_exit adds the reason itself.
    const std::string error = job->error.value_or("");
    return unfinished_job_exit(*job, error.empty() ? "cancelled" : error, "It couldn't be made: ", console);
}

}  // namespace zephrakon::cli
