#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "cli/command_table.h"
#include "core/settings/data_folder.h"
#include "platform/signals/signals.h"

namespace {

// A folder variable that isn't UTF-8 leaves zeph without a data folder, as an unset one does: the
// commands that don't need the folder still run, and those that do say they can't find it.
std::optional<std::filesystem::path> data_folder_or_none()
{
    try {
        return zephrakon::core::locate_data_folder();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    zephrakon::platform::ignore_broken_pipe_signal();
    auto line = zephrakon::cli::CommandLine::from_arguments(argc, argv, data_folder_or_none());
    zephrakon::cli::Console console{std::cout, std::cerr};
    int code = zephrakon::cli::run_command_guarded(line, console);
    std::cout.flush();
    return code;
}
