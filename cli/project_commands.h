#pragma once

#include <filesystem>
#include <optional>

#include "cli/command_line.h"

// The zeph commands that list and change the service's projects. Each gets the whole word list,
// the command word first, and gives the exit code.
namespace zephrakon::cli {

// zeph projects [--json]
[[nodiscard]] int projects_command(const CommandLine& line, Console& console);
// zeph start [project]
[[nodiscard]] int start_command(const CommandLine& line, Console& console);
// zeph add [folder] [--name <n>] [--json]
[[nodiscard]] int add_command(const CommandLine& line, Console& console);
// zeph remove <name> [--drop-database] [--yes]
[[nodiscard]] int remove_command(const CommandLine& line, Console& console);
// zeph rename <name> <new name> [--folder]
[[nodiscard]] int rename_command(const CommandLine& line, Console& console);

// True when the folder is the project folder or lies below it, compared by whole elements after
// a lexical normal form (Linux names keep their case). No disk access.
[[nodiscard]] bool folder_in_project(const std::filesystem::path& folder, const std::filesystem::path& project);

// The folder of the innermost registered project that holds the folder; nothing, silently, when
// the service doesn't run (it is not started) or doesn't answer.
[[nodiscard]] std::optional<std::filesystem::path> project_for_folder(const std::filesystem::path& folder);

}  // namespace zephrakon::cli
