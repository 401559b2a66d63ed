/*
 * Fetches a project's database settings from the service and either prints them or merges them
 * into the env file the reply names. env_command parses the words and connects; when no project
 * was named, it first lists the projects to find the one around the current folder. Printed values
 * pass through shown_env_value unless --show was given, while write_env stores the real ones.
 */
#include "cli/env_command.h"

#include <filesystem>
#include <system_error>

#include "cli/command_table.h"
#include "cli/current_folder.h"
#include "cli/project_commands.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "client/database_replies.h"
#include "client/project_entries.h"
#include "client/requests.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/mariadb/env_lines.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t EnvTimeLimitMs = 180000;
constexpr std::size_t MaxEnvFileBytes = 1048576;
constexpr std::string_view Hidden = "********";
constexpr std::string_view Hint = "   (zeph env --show)";

// An empty project means that the current folder decides; usage set means that the words weren't
// understood and the other fields don't count.
struct EnvRequest {
    std::string project;
    bool show = false;
    bool write = false;
    bool usage = false;
};

EnvRequest parse(const CommandLine& line)
{
    EnvRequest request;
    // Flags and the project name may come in any order. `zeph env shop --write` sets project and
    // write; a second name, as in `zeph env shop blog`, or an unknown word with a leading dash
    // sets usage.
    for (std::size_t i = 1; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        if (word == "--show")
            request.show = true;
        else if (word == "--write")
            request.write = true;
        else if (!word.starts_with("-") && request.project.empty())
            request.project = word;
        else
            request.usage = true;
    }
    return request;
}

// The innermost project whose folder holds the current folder, or empty.
std::string project_of_current_folder(const std::vector<client::ProjectEntry>& projects)
{
    std::error_code ignored;
    fs::path folder = fs::weakly_canonical(current_folder(), ignored);
    // The error_code overload gives an empty path on failure instead of throwing; the unresolved
    // folder is then used for the comparison.
    if (folder.empty())
        folder = current_folder();
    std::string name;
    std::size_t longest = 0;
    for (const client::ProjectEntry& entry : projects) {
        if (entry.path.empty() || !core::is_valid_utf8(entry.path))
            continue;
        // The longest matching path is the innermost project: in /w/shop/api/src, a project at
        // /w/shop (7 bytes) gives way to one at /w/shop/api (11 bytes), whatever their order in
        // the list. At equal length the first entry stays.
        if (folder_in_project(folder, core::utf8_to_path(entry.path)) && entry.path.size() > longest) {
            longest = entry.path.size();
            name = entry.name;
        }
    }
    return name;
}

int write_env(const client::DatabaseEnv& env, Console& console)
{
    const std::string& file_text = env.env_file;
    const fs::path file = core::utf8_to_path(file_text);
    std::string old_text;
    std::error_code code;
    // symlink_status looks at the link itself, so a link whose target is gone counts as existing
    // and goes through the read. When there is no file, old_text stays empty and the merge starts
    // from nothing.
    if (fs::exists(fs::symlink_status(file, code))) {
        auto read = core::read_file_limited(file, MaxEnvFileBytes);
        if (!read) {
            console.err << "Can't read " << file_text << "\n";
            return ExitFailed;
        }
        old_text = std::move(*read);
    }
    // It holds the database password: for this user's eyes only.
    if (auto written = core::write_sensitive_file(file, core::set_env_values(old_text, env.pairs)); !written) {
        console.err << written.error() << "\n";
        return ExitFailed;
    }
    console.out << "Database settings written to " << file_text << "\n";
    return ExitDone;
}

}  // namespace

std::string shown_env_value(const std::string& key, const std::string& value)
{
    const std::string hidden = std::string(Hidden) + std::string(Hint);
    if (key == "DB_PASSWORD")
        return hidden;
    if (key != "DATABASE_URL")
        return value;
    const auto scheme = value.find("://");
    const auto colon = scheme == std::string::npos ? std::string::npos : value.find(':', scheme + 3);
    const auto at = value.rfind('@');
    if (colon == std::string::npos || at == std::string::npos || at < colon)
        return hidden;
    return value.substr(0, colon + 1) + std::string(Hidden) + value.substr(at) + std::string(Hint);
}

int env_command(const CommandLine& line, Console& console)
{
    EnvRequest request = parse(line);
    // Checked before connecting, so that a mistyped command doesn't start the service.
    if (request.usage) {
        console.err << "Usage: zeph env [project] [--show] [--write]\n";
        return ExitUsage;
    }
    auto service = connect_or_start_service(EnvTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    if (request.project.empty()) {
        const auto listed = service->call(client::requests::projects_list());
        if (!listed || !listed->ok)
            return print_stopped_answering(listed, console.err);
        // A project list that can't be read counts as an empty one and ends in the message below.
        request.project = project_of_current_folder(
            client::read_project_entries(listed->result).value_or(std::vector<client::ProjectEntry>{}));
        if (request.project.empty()) {
            console.err << "This folder isn't in a project. Name one: zeph env <project>\n";
            return ExitUsage;
        }
    }
    const auto reply = service->call(client::requests::database_login(request.project));
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    const std::optional<client::DatabaseEnv> env = client::read_database_env(reply->result);
    if (!env) {
        console.err << "The project's folder can't be found.\n";
        return ExitFailed;
    }
    // --write wins over --show: with both, the values go to the file and aren't printed.
    if (request.write)
        return write_env(*env, console);
    for (const auto& [key, value] : env->pairs)
        console.out << key << "=" << (request.show ? value : shown_env_value(key, value)) << "\n";
    return ExitDone;
}

}  // namespace zephrakon::cli
