/*
 * Ties the fetch of a runtime list to the saving of its sequence number, so that a list reaches
 * the caller only when both succeeded.
 */
#include "service/runtimes/accepted_list.h"

#include "service/runtimes/list_sequences.h"
#include "service/runtimes/runtime_list_fetch.h"

namespace zephrakon::service {
using namespace core;

bool record_list_sequence(ListFetch& fetch, const std::filesystem::path& state_path)
{
    if (!fetch.manifest)
        return false;
    const auto saved = save_list_sequences(state_path, fetch.key_id, fetch.manifest->sequence);
    if (saved)
        return true;
    // Clears the manifest together with the raw bytes, so that no later step can take a
    // half-accepted list for a usable one.
    fetch.manifest.reset();
    fetch.manifest_bytes.clear();
    fetch.signature_bytes.clear();
    fetch.stage = ListFetchStage::rejected;
    fetch.message = "the runtime list can't be used because its sequence number couldn't be saved: " + saved.error();
    return false;
}

base::Result<ListFetch> fetch_fresh_runtime_list(HttpTransport& transport, const FreshListRequest& request,
                                                 const std::filesystem::path& state_path)
{
    ListTrust trust;
    trust.keys = request.keys;
    trust.now = request.now;
    // The saved sequences are read before the fetch, since the new list is checked against them.
    trust.last_sequences = read_list_sequences(state_path);
    trust.retry_delay_ms = request.retry_delay_ms;
    trust.sleep = request.sleep;
    trust.cancel = request.cancel;
    ListFetch fetch =
        refresh_runtime_list(transport, request.addresses.list_url, request.addresses.signature_url, trust);
    // The order matters: recording runs only on a list that was accepted. Either failure leaves
    // its reason in `fetch.message`.
    if (!fetch.manifest || !record_list_sequence(fetch, state_path))
        return base::failed(fetch.message);
    return fetch;
}

}  // namespace zephrakon::service
