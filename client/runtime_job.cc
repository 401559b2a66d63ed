/*
 * Copies a job reply into a RuntimeJob, with the requested version standing in while the job's own
 * is missing or empty.
 */
#include "client/runtime_job.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

using nlohmann::json;
namespace keys = core::protocol::keys;

RuntimeJob read_runtime_job(const json& job)
{
    RuntimeJob read;
    read.state = read_job_state(job);
    read.name = base::text_or_empty(job, keys::Name);
    read.version = base::text_or_empty(job, keys::Version);
    if (read.version.empty())
        read.version = base::text_or_empty(job, keys::Requested);
    read.received = base::uint64_member(job, keys::Received).value_or(0);
    // A total of 0 also stands for a missing one, so check it before dividing for a percentage.
    read.total = base::uint64_member(job, keys::Total).value_or(0);
    read.message = base::text_or_empty(job, keys::Message);
    return read;
}

}  // namespace zephrakon::client
