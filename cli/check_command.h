#pragma once

#include <filesystem>

#include "cli/command_line.h"

// zeph check [folder]: validates the zephrakon.json that governs a folder and shows the settings the
// service will take from it. Changes nothing and needs no service.
namespace zephrakon::cli {

// The folder is the second word when there is one (further words are ignored), else the current
// folder.
[[nodiscard]] int check_command(const CommandLine& line, Console& console);

// The file's path and its findings on standard output, then a summary line when it has no error: 0.
// No file found, or one that can't be read, is told on standard error: 1; a file with errors: 1.
[[nodiscard]] int check_folder(const std::filesystem::path& folder, Console& console);

}  // namespace zephrakon::cli
