/*
 * Tells which methods' replies are secret, and searches, wipes and empties snapshots. Wiping picks
 * its replies by method name through carries_secret, while the search looks into replies whatever
 * their method. Nothing here locks, so a caller whose snapshot is shared between threads must hold
 * the mutex guarding it.
 */
#include "window/worker/snapshot.h"

#include "core/protocol/methods.h"
#include "window/worker/worker_state.h"

namespace zephrakon::window {

bool carries_secret(std::string_view method)
{
    namespace methods = core::protocol::methods;
    return method == methods::DatabaseRoot || method == methods::DatabaseRootSet;
}

namespace {

bool json_holds_text(const std::optional<nlohmann::json>& value, std::string_view text)
{
    // The replace handler keeps invalid UTF-8 from throwing, as the default strict one would.
    // Object keys are searched along with values.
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
        // Zeroed before the reset, which alone would free the memory with the texts still in it.
        if (reply.result)
            wipe_json_texts(*reply.result);
        // The entry itself stays, with its method and request id, so a second call finds nothing
        // to wipe.
        reply.result.reset();
    }
}

void clear_one_shot_fields(Snapshot& snapshot)
{
    // A new one-shot field needs its line here, or later copies would deliver it again.
    snapshot.done_requests.clear();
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
    snapshot.ini_request = 0;
    snapshot.stopped = false;
    snapshot.stop_error.clear();
}

}  // namespace zephrakon::window
