#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "service/runtimes/http_transport.h"
#include "service/runtimes/release_settings.h"
#include "service/runtimes/runtime_list.h"

// Taking a freshly fetched runtime list into use.
namespace zephrakon::service {

// Records the accepted list's sequence number for its key in the anti-rollback state. The list
// counts as accepted only once that is saved: a list whose sequence was never recorded could be
// replayed later by a server that sends an older one. On failure the fetch loses its manifest and
// files, and its message says why.
[[nodiscard]] bool record_list_sequence(ListFetch& fetch, const std::filesystem::path& state_path);

struct FreshListRequest {
    RuntimeListAddresses addresses;
    std::vector<TrustedKey> keys;
    std::int64_t now = 0;  // seconds since 1970 UTC
    std::int64_t retry_delay_ms = 3000;
    std::function<void(std::int64_t)> sleep;    // may be empty
    const std::atomic<bool>* cancel = nullptr;  // may be absent
};

// Fetches and checks the list against the stored sequences and records its sequence; refused with
// the fetch's message when there is no accepted list.
[[nodiscard]] base::Result<ListFetch> fetch_fresh_runtime_list(HttpTransport& transport,
                                                               const FreshListRequest& request,
                                                               const std::filesystem::path& state_path);

}  // namespace zephrakon::service
