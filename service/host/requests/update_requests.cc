/*
 * Answers the update requests from the update service's status record. The status and check
 * handlers share update_status_json, so a client reads one form of object from both, while
 * cancelling answers a single flag. service.updates is dereferenced with no test and must be set
 * before a handler runs.
 */
#include "service/host/requests/update_requests.h"

#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "core/protocol/update_codes.h"
#include "service/host/refusals.h"
#include "service/host/service.h"
#include "service/runtimes/utc_time.h"

namespace zephrakon::service {
using namespace core;

nlohmann::json update_status_json(const UpdateStatus& status)
{
    namespace keys = protocol::keys;
    nlohmann::json answer = nlohmann::json::object();
    answer[keys::State] = update_state_name(status.state);
    answer[keys::Available] = status.available;
    answer[keys::Current] = status.current;
    // Progress and the package file belong to a release, so `done` and `file` go unanswered when
    // the status has none.
    if (status.release) {
        answer[keys::Version] = status.release->version;
        answer[keys::Size] = status.release->size;
        // JSON text has to be UTF-8, which raw digest bytes needn't be; hex gives two characters
        // for each byte.
        answer[keys::Sha256] = hex_encode(status.release->sha256);
        if (!status.release->notes_url.empty())
            answer[keys::NotesUrl] = status.release->notes_url;
        if (status.done)
            answer[keys::Done] = *status.done;
        if (status.file)
            answer[keys::File] = path_to_utf8(*status.file);
    }
    if (status.last_checked)
        answer[keys::LastChecked] = iso_time(*status.last_checked);
    // The state decides, not the text: an error left in the record in another state isn't
    // answered.
    if (status.state == UpdateState::failed)
        answer[keys::Error] = status.error;
    return answer;
}

std::optional<base::Refusal> updates_status_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    result = update_status_json(service.updates->status());
    return std::nullopt;
}

std::optional<base::Refusal> updates_check_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    if (const auto asked = service.updates->request_check(); !asked)
        return base::refused(protocol::codes::UpdatesUnavailable, asked.error());
    // Read after request_check, so the answer can already show the check that was asked for.
    result = update_status_json(service.updates->status());
    return std::nullopt;
}

std::optional<base::Refusal> updates_cancel_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    // Sets one member in place where the other handlers replace the whole value, so `result` must
    // come in null or as an object; the JSON library throws for other types.
    result[protocol::keys::Cancelled] = service.updates->cancel();
    return std::nullopt;
}

}  // namespace zephrakon::service
