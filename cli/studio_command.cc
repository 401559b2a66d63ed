#include "cli/studio_command.h"

#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "cli/command_table.h"
#include "cli/current_folder.h"
#include "cli/project_commands.h"
#include "cli/service_connection.h"
#include "client/cms_studio.h"
#include "client/project_entries.h"
#include "client/requests.h"
#include "core/encodings/text_paths.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t StudioTimeLimitMs = 15000;

// The word as a full path, when that is an existing folder itself rather than a link to one.
std::optional<fs::path> folder_named(const fs::path& word)
{
    std::error_code error;
    const fs::path full = fs::absolute(word, error);
    if (error || fs::symlink_status(full, error).type() != fs::file_type::directory)
        return std::nullopt;
    return full;
}

// The folder of the registered project with exactly this name; nothing when the service can't
// tell (a failed look-up counts as no match).
std::optional<fs::path> registered_project(const std::string& name)
{
    std::ostringstream quiet;
    auto service = connect_or_start_service(StudioTimeLimitMs, quiet);
    if (!service)
        return std::nullopt;
    const auto reply = service->call(client::requests::projects_list());
    const auto entries = reply && reply->ok ? client::read_project_entries(reply->result) : std::nullopt;
    if (!entries)
        return std::nullopt;
    for (const client::ProjectEntry& project : *entries) {
        if (project.name != name)
            continue;
        if (!project.path.empty() && core::is_valid_utf8(project.path))
            return core::utf8_to_path(project.path);
    }
    return std::nullopt;
}

std::string shown_name(const fs::path& target)
{
    const fs::path last = target.filename();
    return last.empty() ? target.string() : last.string();
}

}  // namespace

int studio_command(const CommandLine& line, Console& console)
{
    if (line.words.size() > 2) {
        console.err << "Usage: zeph studio [project|folder]\n";
        return ExitUsage;
    }
    std::optional<fs::path> target;
    if (line.words.size() == 2) {
        target = folder_named(line.paths[1]);
        if (!target)
            target = registered_project(line.words[1]);
        if (!target) {
            console.err << line.words[1] << " isn't a project or a folder. See your projects with: zeph projects\n";
            return ExitUsage;
        }
    } else {
        const fs::path here = current_folder();
        target = project_for_folder(here).value_or(here);
    }
    const std::string name = shown_name(*target);
    if (!client::is_cms_project(*target)) {
        console.err << name << " isn't a ZephCMS project, so Studio can't open it.\n";
        return ExitFailed;
    }
    const auto studio = client::find_cms_studio(core::program_search_from_environment());
    if (!studio) {
        console.err << "ZephCMS Studio isn't installed on this computer.\n";
        return ExitFailed;
    }
    if (auto opened = client::open_in_cms_studio(*studio, *target); !opened) {
        console.err << "Couldn't open ZephCMS Studio: " << opened.error() << "\n";
        return ExitFailed;
    }
    console.out << "Opened " << name << " in ZephCMS Studio.\n";
    return ExitDone;
}

}  // namespace zephrakon::cli
