#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"

namespace zephrakon::test {

// What one run of the command table gave.
struct CommandOutcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the command table on the words, as zeph would after its program name.
inline CommandOutcome run_words(const std::vector<std::string>& words)
{
    cli::CommandLine line;
    for (const auto& word : words) {
        line.words.push_back(word);
        line.paths.emplace_back(word);
    }
    std::ostringstream out;
    std::ostringstream err;
    cli::Console console{out, err};
    CommandOutcome outcome;
    outcome.code = cli::run_command_guarded(line, console);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

}  // namespace zephrakon::test
