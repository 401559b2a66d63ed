/*
 * Copies a job reply into a plain record. The state is read twice: as an enum value to branch on,
 * and as the word sent, which still tells unknown states apart.
 */
#include "client/create_job.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

CreateJobReply read_create_job(const nlohmann::json& job)
{
    CreateJobReply read;
    read.state = read_job_state(job);
    read.state_word = base::text_or_empty(job, keys::State);
    read.step = base::text_or_empty(job, keys::Step);
    read.project = base::text_or_empty(job, keys::Project);
    read.error = base::text_or_empty(job, keys::Error);
    read.log = base::text_list_member(job, keys::Log);
    return read;
}

}  // namespace zephrakon::client
