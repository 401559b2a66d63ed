#include "cli/use_command.h"

#include <optional>
#include <string>

#include "cli/command_table.h"
#include "cli/current_folder.h"
#include "cli/project_commands.h"
#include "core/encodings/text_paths.h"
#include "core/numbers/version.h"
#include "core/projects/project_file.h"
#include "core/projects/project_file_edits.h"

namespace zephrakon::cli {

int use_command(const CommandLine& line, Console& console)
{
    const auto key = line.words.size() == 3 ? core::parse_runtime_key(line.words[1]) : std::nullopt;
    if (!key || line.words[1] == "database" || line.words[1] == "web") {
        console.err
            << "Usage: zeph use <php|node|python|mariadb> <version>   for example: zeph use php 8.4\n"
               "       zeph use php <none|newest|auto>   no PHP, always the newest PHP, or as the folder says\n";
        return ExitUsage;
    }
    const std::string& runtime = line.words[1];
    const std::string& word = line.words[2];
    const bool php_word = runtime == "php" && (word == "none" || word == "newest" || word == "auto");
    const auto version = core::parse_version(word);
    if (!php_word && !version) {
        console.err << "\"" << word << "\" is not a version such as 8.4 or 8.4.27"
                    << (runtime == "php" ? " (or none, newest or auto)" : "") << "\n";
        return ExitUsage;
    }

    const std::filesystem::path here = current_folder();
    std::filesystem::path file;
    const auto project = project_for_folder(here);
    if (project)
        file = *project / "zephrakon.json";
    else
        file = core::find_project_file(here).value_or(here / "zephrakon.json");
    const std::filesystem::path folder = file.parent_path();

    const std::optional<std::string> value = word == "auto" ? std::nullopt : std::optional<std::string>(word);
    if (auto set = core::set_project_setting(folder, *key, runtime, value); !set) {
        console.err << core::path_to_utf8(file) << ": " << set.error() << "\n";
        return ExitFailed;
    }
    console.out << core::path_to_utf8(file) << ": " << runtime << " "
                << (php_word ? word : core::format_version(*version)) << "\n";
    if (!project)
        console.out << "(This folder isn't a Zephrakon project yet. Add it with: zeph add)\n";
    return ExitDone;
}

}  // namespace zephrakon::cli
