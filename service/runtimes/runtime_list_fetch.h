#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "service/runtimes/file_download.h"
#include "service/runtimes/http_transport.h"
#include "service/runtimes/runtime_list.h"

// Fetching the runtime list and its signature from the release server and checking them.
namespace zephrakon::service {

// The signature (at most 4,096 bytes), then the list (at most 1 MiB), then the check. `server_date`
// gets the list answer's Date, else the signature answer's.
[[nodiscard]] ListFetch fetch_runtime_list(HttpTransport& transport, std::string_view list_address,
                                           std::string_view signature_address, const ListTrust& trust,
                                           const std::atomic<bool>* cancel, std::optional<std::int64_t>& server_date);

// True for a 200 answer within its cap; otherwise fills the stage and message of `fetch`.
[[nodiscard]] bool check_list_fetch(const Fetched& fetched, std::string_view address, ListFetch& fetch);

// fetch_runtime_list, once more after `trust.retry_delay_ms` when the signature check failed (a
// list caught while the server replaces it), and an expired list explained: a clock more than an
// hour off the server's is named as the cause.
[[nodiscard]] ListFetch refresh_runtime_list(HttpTransport& transport, std::string_view list_address,
                                             std::string_view signature_address, const ListTrust& trust);

}  // namespace zephrakon::service
