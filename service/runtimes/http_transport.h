#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The service's one way onto the internet: plain HTTPS GET requests for files. Implementations
// serve several threads at once.
namespace zephrakon::service {

struct GetOptions {
    std::int64_t limit_seconds = 60;            // the longest the whole request may take, redirects included
    const std::atomic<bool>* cancel = nullptr;  // the caller's flag, only read; may be absent
};

struct HttpResponse {
    int status = 0;                    // 0: no usable answer arrived and `error` says why
    std::string error;                 // empty when `status` is set
    std::optional<std::int64_t> date;  // the answer's Date header as seconds since 1970 UTC
};

// Receives each block of a 200 answer's body (at most 64 KiB); false stops the transfer.
using BodySink = std::function<bool(std::span<const std::uint8_t>)>;

class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    // Fetches `address`. An answer other than 200 is returned with its status, an empty error and
    // no body read; a sink that stops the transfer leaves the status at 200.
    [[nodiscard]] virtual HttpResponse get(std::string_view address, const GetOptions& options,
                                           const BodySink& sink) = 0;
};

}  // namespace zephrakon::service
