/*
 * Reads the few members that replies about service jobs have in common: state, kind, the started
 * job's id and the answer to a cancel. The functions are independent and keep nothing between
 * calls.
 */
#include "client/job_state.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

namespace keys = core::protocol::keys;

// Words are compared whole and by case, so "Done" reads as other. A new state needs a row here as
// well as an enum value.
constexpr std::array<std::pair<std::string_view, JobState>, 8> JobStateNames{{
    {"running", JobState::running},
    {"queued", JobState::queued},
    {"checking", JobState::checking},
    {"downloading", JobState::downloading},
    {"installing", JobState::installing},
    {"done", JobState::done},
    {"cancelled", JobState::cancelled},
    {"failed", JobState::failed},
}};

constexpr std::string_view BackupKind = "backup";

}  // namespace

JobState read_job_state(const nlohmann::json& job)
{
    const std::string state = base::text_or_empty(job, keys::State);
    if (state.empty())
        return JobState::none;
    for (const auto& [name, value] : JobStateNames) {
        if (state == name)
            return value;
    }
    return JobState::other;
}

bool is_backup_job(const nlohmann::json& job)
{
    return base::text_or_empty(job, keys::Kind) == BackupKind;
}

std::optional<std::int64_t> read_started_job(const nlohmann::json& result)
{
    // Presence is tested apart from the value: a reply without "job" gives none, while a "job" of
    // "x" gives 0.
    if (base::member(result, keys::Job) == nullptr)
        return std::nullopt;
    return base::int64_member_wrapped(result, keys::Job).value_or(0);
}

bool read_cancel_taken(const nlohmann::json& result)
{
    return base::bool_member(result, keys::Cancelled).value_or(false);
}

}  // namespace zephrakon::client
