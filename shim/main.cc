// zephrakon-shim: stands in for php, node, npm, npx, composer, python and pip, and runs the
// version that the project of the current folder asks for.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "platform/process/own_process.h"
#include "shim/shim_main.h"
#include "shim/shim_tool_name.h"

int main(int argc, char** argv)
{
    const std::filesystem::path called(argc > 0 ? argv[0] : "zephrakon-shim");
    try {
        std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        auto own = zephrakon::platform::own_program_path();
        const auto data_folder = zephrakon::core::locate_data_folder();
        return zephrakon::shim::run_shim(own ? *own : called, data_folder, arguments);
    } catch (const std::exception& problem) {
        // Before the tool is known for sure: the name it was called by.
        const std::string tool = zephrakon::shim::shim_tool_name(called);
        std::fprintf(stderr, "%s (Zephrakon): unexpected error: %s\n", tool.c_str(), problem.what());
        return 127;
    }
}
