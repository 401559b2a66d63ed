#include "window/worker/snapshot.h"

#include <algorithm>

#include "core/encodings/https_address.h"
#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "core/protocol/methods.h"
#include "window/worker/worker_state.h"

namespace zephrakon::window {

namespace keys = core::protocol::keys;

bool carries_secret(std::string_view method)
{
    namespace methods = core::protocol::methods;
    return method == methods::DatabaseRoot || method == methods::DatabaseRootSet;
}

namespace {

bool json_holds_text(const std::optional<nlohmann::json>& value, std::string_view text)
{
    return value &&
        value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).find(text) != std::string::npos;
}

}  // namespace

bool snapshot_holds_text(const Snapshot& snapshot, std::string_view text)
{
    auto in = [text](const std::string& where) { return where.find(text) != std::string::npos; };
    if (in(snapshot.env_lines) || in(snapshot.error) || json_holds_text(snapshot.databases, text))
        return true;
    for (const auto& reply : snapshot.method_results) {
        if (json_holds_text(reply.result, text) || in(reply.error))
            return true;
    }
    for (const auto& reply : snapshot.request_results) {
        if (json_holds_text(reply.result, text) || in(reply.error))
            return true;
    }
    for (const auto& reply : snapshot.web_results) {
        if (json_holds_text(reply.result, text) || in(reply.error))
            return true;
    }
    return false;
}

void wipe_secret_results(Snapshot& snapshot)
{
    for (auto& reply : snapshot.method_results) {
        if (!carries_secret(reply.method))
            continue;
        if (reply.result)
            wipe_json_texts(*reply.result);
        reply.result.reset();
    }
}

UpdateStatus read_update_status(const nlohmann::json& result)
{
    static const std::map<std::string, std::uint8_t> states = {
        {"idle", 1}, {"checking", 2}, {"downloading", 3}, {"ready", 4}, {"failed", 5}};
    UpdateStatus status;
    if (!result.is_object())
        return status;
    auto found = states.find(core::text_or_empty(result, keys::State));
    status.state = found == states.end() ? 0 : found->second;
    status.available = core::bool_member(result, keys::Available).value_or(status.available);
    status.current = core::text_or_empty(result, keys::Current);
    status.version = core::text_or_empty(result, keys::Version);
    status.sha256 = core::text_or_empty(result, keys::Sha256);
    status.notes_url = core::text_or_empty(result, keys::NotesUrl);
    status.file = core::text_or_empty(result, keys::File);
    status.last_checked = core::text_or_empty(result, keys::LastChecked);
    status.error = core::text_or_empty(result, keys::Error);
    status.size = core::uint64_member(result, keys::Size).value_or(0);
    status.done = std::min(core::uint64_member(result, keys::Done).value_or(0), status.size);
    // A bar that offers a package must be able to name it.
    bool offers = status.state == 3 || status.state == 4;
    if ((offers && status.version.empty()) || (status.state == 4 && status.file.empty()))
        status.state = 1;
    if (!core::is_plain_https_url(status.notes_url))
        status.notes_url.clear();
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
