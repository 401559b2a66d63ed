/*
 * Copies one runtime download's reply into a record, with its state both as an enum value and as
 * the word sent. The id and the two byte counts stay optional, so that a count that is missing can
 * be told from a count of 0.
 */
#include "client/download_job.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

DownloadJobReply read_download_job(const nlohmann::json& job)
{
    DownloadJobReply read;
    read.id = base::int64_member_wrapped(job, keys::Id);
    read.state = read_job_state(job);
    read.state_word = base::text_or_empty(job, keys::State);
    read.name = base::text_or_empty(job, keys::Name);
    read.version = base::text_or_empty(job, keys::Version);
    read.requested = base::text_or_empty(job, keys::Requested);
    read.received = base::uint64_member(job, keys::Received);
    read.total = base::uint64_member(job, keys::Total);
    read.message = base::text_or_empty(job, keys::Message);
    return read;
}

}  // namespace zephrakon::client
