/*
 * Carries out the commands that list, start, add, remove and rename projects, and finds the
 * project a folder belongs to. The commands share one order: read the words, print usage and leave
 * if they don't fit, connect to the service, call it, then print from the reply. Nothing is kept
 * between runs; the service holds the projects. A missing or refused reply goes to
 * print_stopped_answering, whose result becomes the exit code. project_for_folder differs in that
 * it neither starts the service nor prints.
 */
#include "cli/project_commands.h"

#include <iomanip>
#include <iostream>
#include <string>
#include <system_error>

#include "cli/backup_commands.h"
#include "cli/command_table.h"
#include "cli/current_folder.h"
#include "cli/project_lines.h"
#include "cli/questions.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "client/project_entries.h"
#include "client/project_state.h"
#include "client/requests.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/ipc/channel_name.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

constexpr std::uint32_t ProjectsTimeLimitMs = 15000;
constexpr std::uint32_t StartTimeLimitMs = 60000;
// In milliseconds like the two above; remove_command takes this longer limit only when a database
// is to be deleted too.
constexpr std::uint32_t DropDatabaseTimeLimitMs = 200000;

// 2-space indent, members sorted, UTF-8 as it is, ill-formed UTF-8 replaced.
std::string json_text(const json& value)
{
    return value.dump(2, ' ', false, json::error_handler_t::replace);
}

// A lone "-" counts as an option, an empty word doesn't.
bool is_option(const std::string& word)
{
    return !word.empty() && word.front() == '-';
}

// The runtime column of `zeph projects`.
std::string runtime_text(const client::ProjectEntry& entry)
{
    // The first runtime that is set wins, so a project with both PHP and Node shows only its PHP.
    // The closing "-" keeps the column filled.
    if (!entry.php.empty())
        return "php " + entry.php;
    if (!entry.python.empty())
        return "python " + entry.python;
    if (!entry.node.empty())
        return "node " + entry.node;
    return "-";
}

}  // namespace

bool folder_in_project(const std::filesystem::path& folder, const std::filesystem::path& project)
{
    const std::filesystem::path relative = folder.lexically_normal().lexically_relative(project.lexically_normal());
    // The same folder gives ".", and /srv/shop/public seen from /srv/shop gives "public"; both
    // pass. /srv/shop-old gives "../shop-old" and fails, where a plain text prefix test would have
    // let it in. The result is empty when one path is absolute and the other relative, and that
    // must be tested before begin() is read.
    return !relative.empty() && *relative.begin() != "..";
}

std::optional<std::filesystem::path> project_for_folder(const std::filesystem::path& folder)
{
    auto connected = client::connect_service(core::ipc::instance_name(), ProjectsTimeLimitMs);
    // The outer result and the optional inside it can each be empty, and both must be ruled out
    // before the client is used.
    if (!connected || !*connected)
        return std::nullopt;
    std::optional<client::ServiceClient>& service = *connected;
    const auto reply = service->call(client::requests::projects_list());
    const auto entries = reply && reply->ok ? client::read_project_entries(reply->result) : std::nullopt;
    if (!entries)
        return std::nullopt;
    std::error_code ignored;
    // Project folders are stored with links resolved, so a folder reached through a link would
    // match none of them as it stands. The weak form also takes a path whose last parts don't
    // exist. On an error it gives an empty path, and the folder is then compared as given.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ignored);
    if (canonical.empty())
        canonical = folder;
    std::optional<std::filesystem::path> inner;
    for (const client::ProjectEntry& entry : *entries) {
        // Passes over an entry whose text can't be turned into a path, so that one such project
        // doesn't end the search for the others.
        if (!core::is_valid_utf8(entry.path))
            continue;
        const std::filesystem::path path = core::utf8_to_path(entry.path);
        // Projects can lie inside each other: for /srv/shop/admin/src both /srv/shop and
        // /srv/shop/admin match, and the longer path is the inner one. Comparing lengths is enough
        // because all matches are parents of the same folder.
        if (!path.empty() && folder_in_project(canonical, path) &&
            (!inner || path.native().size() > inner->native().size()))
            inner = path;
    }
    return inner;
}

int projects_command(const CommandLine& line, Console& console)
{
    const bool as_json = line.words.size() == 2 && line.words[1] == "--json";
    if (line.words.size() > 2 || (line.words.size() == 2 && !as_json)) {
        console.err << "Usage: zeph projects [--json]\n";
        return ExitUsage;
    }
    auto service = connect_or_start_service(ProjectsTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const auto reply = service->call(client::requests::projects_list());
    // The result must be an object before it is passed on, also for --json, which skips the
    // reading into entries below.
    if (!reply || !reply->ok || !reply->result.is_object())
        return print_stopped_answering(reply, console.err);
    if (as_json) {
        console.out << json_text(client::projects_list_json(reply->result)) << "\n";
        return ExitDone;
    }
    const auto entries = client::read_project_entries(reply->result);
    if (!entries || entries->empty()) {
        console.out << "No projects yet. Add a folder with: zeph add <folder>\n";
        return ExitDone;
    }
    for (const client::ProjectEntry& entry : *entries) {
        // setw holds for the next output only and is a minimum, so a name over 22 characters is
        // printed whole and pushes the rest of its line to the right.
        console.out << std::left << std::setw(22) << entry.name << std::setw(16) << runtime_text(entry)
                    << (entry.keep_running ? "keep running  " : "") << describe_project_state(entry.condition) << "\n";
        if (!entry.address.empty())
            console.out << "  " << entry.address << "\n";
        // An app project's own server: what runs it.
        if (!entry.command.empty())
            console.out << "  server: " << entry.command << "\n";
        console.out << "  " << entry.path << "\n";
    }
    return ExitDone;
}

int start_command(const CommandLine& line, Console& console)
{
    if (line.words.size() > 2) {
        console.err << "Usage: zeph start [project]\n";
        return ExitUsage;
    }
    auto service = connect_or_start_service(StartTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    if (line.words.size() == 2) {
        // With a name, only that project is switched on, and the web reload and the list further
        // down are skipped.
        const auto reply = service->call(client::requests::project_on(line.words[1], true));
        if (!reply || !reply->ok)
            return print_stopped_answering(reply, console.err);
        const client::ProjectEntry entry = client::read_project_entry(reply->result);
        print_project_line(entry, console);
        print_web_notes(*service, console);
        // The address decides the exit code: a project the service accepted but gave no address
        // counts as failed, and its line shows the state words instead.
        return entry.address.empty() ? ExitFailed : ExitDone;
    }
    (void)service->call(client::requests::web_reload());
    // The reload's own reply is dropped; whether the command goes on rests on this call.
    const auto reply = service->call(client::requests::projects_list());
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    bool printed = false;
    // value_or hands the loop a vector of its own that lives until the loop ends. A list that
    // can't be read gives no rounds, and so the message that no project is on.
    for (const client::ProjectEntry& entry :
         client::read_project_entries(reply->result).value_or(std::vector<client::ProjectEntry>{})) {
        if (!entry.on)
            continue;
        print_project_line(entry, console);
        printed = true;
    }
    if (!printed)
        console.out << "Zephrakon is running. No project is on yet: zeph start <project>\n";
    print_web_notes(*service, console);
    return ExitDone;
}

int add_command(const CommandLine& line, Console& console)
{
    std::optional<std::filesystem::path> folder;
    std::optional<std::filesystem::path> backup;
    std::string name;
    InstallChoice install = InstallChoice::not_given;
    bool as_json = false;
    bool usage = false;
    // Starts at 1 to skip the command word. An option with a value moves the index on itself, so
    // the value isn't taken for a folder in the next round.
    for (std::size_t index = 1; index < line.words.size(); ++index) {
        const std::string& word = line.words[index];
        // False for the last word: "zeph add --name" then misses its own branch and reaches the
        // test for unknown options, which asks for the usage lines.
        const bool has_value = index + 1 < line.words.size();
        if (word == "--name" && has_value) {
            name = line.words[++index];
        } else if (word == "--from-backup" && has_value) {
            // line.paths is indexed in step with line.words, so the same index gives the argument
            // in its path form.
            backup = line.paths[++index];
        } else if (word == "--install" || word == "--no-install") {
            // When both are given, the later one counts.
            install = word == "--install" ? InstallChoice::install : InstallChoice::no_install;
        } else if (word == "--json") {
            // Catches a second folder and any unknown word with two dashes. A single dash is not
            // enough, so a folder's name may start with one.
            as_json = true;
        } else if (folder || word.rfind("--", 0) == 0) {
            usage = true;
        } else {
            folder = line.paths[index];
        }
    }
    if (usage) {
        console.err << "Usage: zeph add [folder] [--name <name>] [--json]\n"
                       "       zeph add --from-backup <backup.zip> [--name <name>] [--install | --no-install]\n";
        return ExitUsage;
    }
    if (backup && (folder || as_json)) {
        console.err << "Usage: zeph add --from-backup <backup.zip> [--name <name>] [--install | --no-install]\n"
                       "(the new project goes in the projects folder: see Settings \xE2\x86\x92 Folders)\n";
        return ExitUsage;
    }
    // Leaves before any connection is made here; the backup path takes its own way from this
    // point.
    if (backup)
        return add_from_backup(*backup, name, install, console);
    std::error_code error;
    // The service is another process with its own working directory, so a relative folder has to
    // be made absolute here, against this one's. Without a folder the current one is added.
    const std::filesystem::path full = std::filesystem::absolute(folder.value_or(current_folder()), error);
    if (error) {
        console.err << "Can't use that folder: " << core::system_error_text(error) << "\n";
        return ExitFailed;
    }
    auto service = connect_or_start_service(ProjectsTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    // The name is empty when --name wasn't given.
    const auto reply = service->call(client::requests::project_add(core::path_to_utf8(full), name));
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    if (as_json) {
        console.out << json_text(reply->result) << "\n";
        return ExitDone;
    }
    // The folder as the service stored it: normal, links resolved.
    const client::ProjectEntry added = client::read_project_entry(reply->result);
    const std::string& stored = added.path;
    // The path that was sent stands in when the reply has none.
    console.out << "Added " << added.name << " (" << (stored.empty() ? core::path_to_utf8(full) : stored) << ").\n";
    // Missing runtimes are only a hint: the project is added by now, and the exit code stays 0.
    const std::string missing = client::missing_runtimes_text(reply->result);
    if (!missing.empty())
        console.out << "It needs " << missing << ". Install with: zeph install <name> <version>\n";
    return ExitDone;
}

int remove_command(const CommandLine& line, Console& console)
{
    constexpr const char* RemoveUsage =
        "Usage: zeph remove <name> [--drop-database] [--yes]   (see your projects with: "
        "zeph projects)\n";
    std::string name;
    bool drop = false;
    bool yes = false;
    bool usage = line.words.size() < 2;
    for (std::size_t index = 1; index < line.words.size(); ++index) {
        const std::string& word = line.words[index];
        if (word == "--drop-database")
            drop = true;
        else if (word == "--yes" || word == "-y")
            yes = true;
        else if (is_option(word) || !name.empty())
            usage = true;
        else
            name = word;
    }
    // "zeph remove --yes" has enough words to pass the first count but no name, and is caught
    // here.
    if (usage || name.empty()) {
        console.err << RemoveUsage;
        return ExitUsage;
    }
    auto service = connect_or_start_service(drop ? DropDatabaseTimeLimitMs : ProjectsTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    // Only deleting the database needs an answer, since files and folder stay in any case. Without
    // --drop-database nothing is asked and --yes changes nothing.
    if (drop && !yes) {
        // A call of its own, made so that the question names the very database; it falls back on
        // the project's name.
        const std::string database = project_database_of(*service, name);
        console.out << "Remove " << name << " from Zephrakon and delete its database " << database
                    << " and its user? This can't be undone. Its folder stays where it is. [y/N] ";
        // No input counts as a no, so a script that leaves out --yes removes nothing and gets the
        // failure code.
        if (!answered_yes(console)) {
            console.out << "Nothing was removed.\n";
            return ExitFailed;
        }
    }
    const auto reply = service->call(client::requests::project_remove(name, drop));
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    console.out << name << " is no longer a Zephrakon project";
    // Continues the sentence begun above, whose full stop follows below. The reply, not the
    // option, tells whether a database was really deleted.
    if (drop)
        console.out << (client::read_database_dropped(reply->result) ? ", and its database is deleted"
                                                                     : " (it had no database to delete)");
    console.out << ". Its files are untouched.\n";
    return ExitDone;
}

int rename_command(const CommandLine& line, Console& console)
{
    std::vector<std::string> names;
    bool rename_folder = false;
    bool usage = false;
    for (std::size_t index = 1; index < line.words.size(); ++index) {
        const std::string& word = line.words[index];
        if (word == "--folder")
            rename_folder = true;
        else if (is_option(word))
            usage = true;
        else
            names.push_back(word);
    }
    // The order of the two names matters, the present one first; --folder may stand anywhere among
    // them.
    if (usage || names.size() != 2) {
        console.err << "Usage: zeph rename <name> <new name> [--folder]   (--folder: rename its folder too)\n";
        return ExitUsage;
    }
    auto service = connect_or_start_service(ProjectsTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const auto reply = service->call(client::requests::project_rename(names[0], names[1], rename_folder));
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    const client::RenamedProject renamed = client::read_renamed_project(reply->result);
    const std::string& address = renamed.entry.address;
    console.out << names[0] << " is now " << renamed.entry.name << (address.empty() ? "" : ": " + address) << ".\n";
    const std::string& path = renamed.entry.path;
    // Needs both: the option may be given while the folder's path stays the same, and then there
    // is no move to report.
    if (rename_folder && path != renamed.old_path)
        console.out << "Its folder is now " << path << ".\n";
    // Says nothing about databases for a project without one. Otherwise the name changed only if
    // the old one is known and differs; an empty old name is read as no change.
    if (renamed.database) {
        const std::string& database = renamed.entry.database_name;
        const std::string& old_database = renamed.old_database_name;
        if (!old_database.empty() && old_database != database)
            console.out << "Zephrakon never makes a database called " << old_database << ", so its database is now "
                        << database << ".\n";
        else
            console.out << "Its database " << database
                        << " and its user keep their names, so its .env keeps working.\n";
    }
    return ExitDone;
}

}  // namespace zephrakon::cli
