#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "client/job_state.h"

// A runtime install job as zeph reads runtimes.job. Reading never fails: a missing or mistyped
// member keeps its default.
namespace zephrakon::client {

struct RuntimeJob {
    JobState state = JobState::none;
    std::string name;
    std::string version;  // the version being installed, else the one asked for
    std::uint64_t received = 0;
    std::uint64_t total = 0;
    std::string message;  // what the ended job says
};

[[nodiscard]] RuntimeJob read_runtime_job(const nlohmann::json& job);

}  // namespace zephrakon::client
