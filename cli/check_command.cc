/*
 * Finds the project file that governs a folder, has its text checked, and prints the findings
 * followed by a one-line summary of the settings. check_command only picks the folder;
 * check_folder does the reading and printing and gives the exit code. That code depends on whether
 * the check yielded settings, so warnings alone still end in ExitDone.
 */
#include "cli/check_command.h"

#include <string>

#include "cli/command_table.h"
#include "cli/current_folder.h"
#include "core/files/file_io.h"
#include "core/projects/project_file.h"
#include "core/projects/project_settings_check.h"

namespace zephrakon::cli {
namespace {

void print_findings(std::ostream& out, std::string_view grade, const std::vector<core::SettingProblem>& problems)
{
    // A problem with an empty key concerns the file as a whole, so the word "file" takes the key's
    // place in the line.
    for (const auto& problem : problems)
        out << "  " << grade << ": " << (problem.key.empty() ? "file" : problem.key) << " " << problem.message << "\n";
}

std::string php_text(const core::ProjectSettings& settings)
{
    // An explicit version wins over php_choice. PhpChoice::version without one leaves the switch
    // and reads "default", like any value not named there.
    if (settings.php)
        return *settings.php;
    switch (settings.php_choice) {
    case core::PhpChoice::none:
        return "none";
    case core::PhpChoice::newest:
        return "newest";
    case core::PhpChoice::version:
        break;
    }
    return "default";
}

std::string summary(const core::ProjectSettings& settings)
{
    std::string database = "none";
    // Engine "mariadb" and series "11.4" give "mariadb-11.4".
    if (settings.database)
        database = settings.database->engine + "-" + settings.database->series;
    return "  php " + php_text(settings) + ", node " + settings.node.value_or("default") + ", database " + database +
        ", web " + (settings.web == core::WebServer::apache ? "apache" : "nginx") + ", root " + settings.root;
}

}  // namespace

int check_command(const CommandLine& line, Console& console)
{
    return check_folder(line.paths.size() >= 2 ? line.paths[1] : current_folder(), console);
}

int check_folder(const std::filesystem::path& folder, Console& console)
{
    auto file = core::find_project_file(folder);
    if (!file) {
        console.err << "No zephrakon.json found in " << folder.native() << " or the folders above it.\n";
        return ExitFailed;
    }
    // Every reader of the file takes at most 64 KB; the service would refuse a larger one too.
    auto text = core::read_file_limited(*file, core::ProjectFileLimit);
    if (!text) {
        console.err << "Can't read " << file->native() << "\n";
        return ExitFailed;
    }
    core::ConfigResult result = core::check_project_settings(*text);
    console.out << file->native() << "\n";
    print_findings(console.out, "warning", result.warnings);
    print_findings(console.out, "error", result.errors);
    // Tested only after both lists are printed, so a failing file still shows its findings;
    // summary needs the settings to exist.
    if (!result.settings)
        return ExitFailed;
    console.out << summary(*result.settings) << "\n";
    return ExitDone;
}

}  // namespace zephrakon::cli
