#include <iostream>

#include "cli/command_table.h"
#include "platform/signals/signals.h"

int main(int argc, char** argv)
{
    zephrakon::platform::ignore_broken_pipe_signal();
    auto line = zephrakon::cli::CommandLine::from_arguments(argc, argv);
    zephrakon::cli::Console console{std::cout, std::cerr};
    int code = zephrakon::cli::run_command_guarded(line, console);
    std::cout.flush();
    return code;
}
