#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "service/templates/template_job.h"

// Follows the output file of a running template step and passes each of its lines into the job's
// log: progress redrawn with carriage returns collapses to its last state, long lines are cut, and
// a tool that never ends a line can't grow what is held.
namespace zephrakon::service {

class OutputReader {
public:
    OutputReader(std::filesystem::path output_file, TemplateJob& job)
        : output_file_(std::move(output_file))
        , job_(job)
    {
    }

    // Takes in what the program wrote since the last call; opens the file once it exists.
    void pump();
    // The last line, when it had no line feed: its first 1000 bytes go to the log.
    void finish();

private:
    std::filesystem::path output_file_;
    TemplateJob& job_;
    std::ifstream stream_;
    std::string pending_;  // read bytes that don't end in a line feed yet
};

}  // namespace zephrakon::service
