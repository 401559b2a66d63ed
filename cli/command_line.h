#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// What every command of zeph receives: its arguments and the two output streams.
namespace zephrakon::cli {

// The arguments after the program name, twice and in the same order: as texts (every command reads
// these) and as paths, byte for byte (the commands that take a folder or file read these).
struct CommandLine {
    std::vector<std::string> words;
    std::vector<std::filesystem::path> paths;

    // From main's arguments, the program name left out.
    [[nodiscard]] static CommandLine from_arguments(int count, const char* const* arguments);
};

// Results go to `out`, failures to `err`, in whole lines.
struct Console {
    std::ostream& out;
    std::ostream& err;
};

}  // namespace zephrakon::cli
