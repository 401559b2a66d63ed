// zephrakon-shim: stands in for php, node, npm, npx, composer, python and pip, and runs the
// version that the project of the current folder asks for.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/process_utilities.h"
#include "shim/shim_main.h"

int main(int argc, char** argv)
{
    try {
        std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        auto own = zephrakon::core::running_exe_path();
        std::filesystem::path own_path = own ? *own : std::filesystem::path(argc > 0 ? argv[0] : "zephrakon-shim");
        return zephrakon::shim::run_shim(own_path, arguments);
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "zephrakon-shim (Zephrakon): unexpected error: %s\n", problem.what());
        return 127;
    }
}
