#include "client/download_job.h"

#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

DownloadJobReply read_download_job(const nlohmann::json& job)
{
    DownloadJobReply read;
    read.id = core::int64_member_wrapped(job, keys::Id);
    read.state = read_job_state(job);
    read.state_word = core::text_or_empty(job, keys::State);
    read.name = core::text_or_empty(job, keys::Name);
    read.version = core::text_or_empty(job, keys::Version);
    read.requested = core::text_or_empty(job, keys::Requested);
    read.received = core::uint64_member(job, keys::Received);
    read.total = core::uint64_member(job, keys::Total);
    read.message = core::text_or_empty(job, keys::Message);
    return read;
}

}  // namespace zephrakon::client
