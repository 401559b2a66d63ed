/*
 * Answers none on each call, so a caller must manage without the folder.
 */
#include "service/program_folder.h"

namespace zephrakon::core {

std::optional<std::filesystem::path> running_program_folder()
{
    return std::nullopt;
}

}  // namespace zephrakon::core
