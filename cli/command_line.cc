#include "cli/command_line.h"

namespace zephrakon::cli {

CommandLine CommandLine::from_arguments(int count, const char* const* arguments)
{
    CommandLine line;
    for (int index = 1; index < count; ++index) {
        line.words.emplace_back(arguments[index]);
        line.paths.emplace_back(arguments[index]);
    }
    return line;
}

}  // namespace zephrakon::cli
