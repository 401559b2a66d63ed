#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What every command of zeph receives: its arguments, the data folder and the two output streams.
namespace zephrakon::cli {

// The arguments after the program name, twice and in the same order: as texts (every command reads
// these) and as paths, byte for byte (the commands that take a folder or file read these).
struct CommandLine {
    std::vector<std::string> words;
    std::vector<std::filesystem::path> paths;
    // Located once by main; empty when the environment names none.
    std::optional<std::filesystem::path> data_folder;

    // From main's arguments, the program name left out, and the data folder main located.
    [[nodiscard]] static CommandLine from_arguments(int count, const char* const* arguments,
                                                    std::optional<std::filesystem::path> data_folder);
};

// Results go to `out`, failures to `err`, in whole lines.
struct Console {
    std::ostream& out;
    std::ostream& err;
};

}  // namespace zephrakon::cli
