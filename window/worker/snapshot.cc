#include "window/worker/snapshot.h"

#include "client/reply_fields.h"
#include "core/protocol/keys.h"

namespace zephrakon::window {

namespace keys = core::protocol::keys;

UpdateStatus read_update_status(const nlohmann::json& result)
{
    static const std::map<std::string, std::uint8_t> states = {
        {"idle", 1}, {"checking", 2}, {"downloading", 3}, {"ready", 4}, {"failed", 5}};
    UpdateStatus status;
    auto found = states.find(client::json_string_or_empty(result, keys::State));
    status.state = found == states.end() ? 1 : found->second;
    if (result.is_object() && result.contains(keys::Available) && result[keys::Available].is_boolean())
        status.available = result[keys::Available].get<bool>();
    status.version = client::json_string_or_empty(result, keys::Version);
    status.reply = result;
    return status;
}

void clear_one_shot_fields(Snapshot& snapshot)
{
    snapshot.done_labels.clear();
    snapshot.error.clear();
    snapshot.project_to_select.clear();
    snapshot.runtime_list.reset();
    snapshot.runtime_list_error.clear();
    snapshot.runtime_list_refreshed = false;
    snapshot.settings_error.clear();
    snapshot.request_results.clear();
    snapshot.web_results.clear();
    snapshot.download_results.clear();
    snapshot.ini_path.clear();
    snapshot.ini_error.clear();
    snapshot.ini_final = false;
    snapshot.stopped = false;
    snapshot.stop_error.clear();
}

}  // namespace zephrakon::window
