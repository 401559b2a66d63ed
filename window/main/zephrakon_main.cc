// Zephrakon, the window program.
#include <string>
#include <vector>

#include "window/main/window_start.h"

// Passes the arguments after the program name to run_window_program and returns its exit code.
int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return zephrakon::window::run_window_program(arguments);
}
