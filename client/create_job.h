#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/job_state.h"

// A new project's job as projects.create_job tells it, read for the window's wizard. Reading never
// fails: a missing or mistyped member reads as empty.
namespace zephrakon::client {

struct CreateJobReply {
    JobState state = JobState::none;
    std::string state_word;  // "state" as sent
    std::string step;
    std::string project;
    std::string error;
    std::vector<std::string> log;  // the lines that are text
};

[[nodiscard]] CreateJobReply read_create_job(const nlohmann::json& job);

}  // namespace zephrakon::client
