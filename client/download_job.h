#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "client/job_state.h"

// A runtime download as an element of jobs.get's runtime jobs gives it, read for the window's
// progress texts and rows. Reading never fails: a missing or mistyped member reads as none or empty.
namespace zephrakon::client {

struct DownloadJobReply {
    std::optional<std::int64_t> id;  // a number that doesn't fit wraps, as the service's ids do
    JobState state = JobState::none;
    std::string state_word;  // "state" as sent
    std::string name;
    std::string version;    // the version being installed; empty while the list is read
    std::string requested;  // the version asked for
    std::optional<std::uint64_t> received;
    std::optional<std::uint64_t> total;
    std::string message;  // what the ended job says
};

[[nodiscard]] DownloadJobReply read_download_job(const nlohmann::json& job);

}  // namespace zephrakon::client
