/*
 * Turns main's argument array into a CommandLine, filling words and paths in one loop so that the
 * same index names the same argument in both.
 */
#include "cli/command_line.h"

#include <utility>

namespace zephrakon::cli {

CommandLine CommandLine::from_arguments(int count, const char* const* arguments,
                                        std::optional<std::filesystem::path> data_folder)
{
    CommandLine line;
    line.data_folder = std::move(data_folder);
    for (int index = 1; index < count; ++index) {
        line.words.emplace_back(arguments[index]);
        line.paths.emplace_back(arguments[index]);
    }
    return line;
}

}  // namespace zephrakon::cli
