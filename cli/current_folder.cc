/*
 * Gives the commands that default to the current folder one place to ask for it.
 */
#include "cli/current_folder.h"

namespace zephrakon::cli {

std::filesystem::path current_folder()
{
    return std::filesystem::current_path();
}

}  // namespace zephrakon::cli
