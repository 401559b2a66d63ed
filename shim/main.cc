// zephrakon-shim: stands in for php, node, npm, npx, composer, python and pip, and runs the
// version that the project of the current folder asks for.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/settings/data_folder.h"
#include "platform/process/own_process.h"
#include "shim/shim_main.h"
#include "shim/shim_tool_name.h"

int main(int argc, char** argv)
{
    // The name it was started by is the tool: /proc/self/exe would name the shim itself when the
    // tool's name is a symbolic link to it.
    std::filesystem::path called = argc > 0 && argv[0][0] != '\0' ? argv[0] : "";
    if (called.empty())
        called = zephrakon::platform::own_program_path().value_or("zephrakon-shim");
    try {
        std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const auto data_folder = zephrakon::core::locate_data_folder();
        return zephrakon::shim::run_shim(called, data_folder, arguments);
    } catch (const std::exception& problem) {
        const std::string tool = zephrakon::shim::shim_tool_name(called);
        std::fprintf(stderr, "%s (Zephrakon): unexpected error: %s\n", tool.c_str(), problem.what());
        return 127;
    }
}
