#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// One HTTPS GET exchange over libcurl, without following redirects: the caller decides where to
// go next. Only https is ever spoken, with TLS 1.2 or newer and the peer's certificate and name
// always verified; proxies come from the usual environment variables (https_proxy, no_proxy, ...).
namespace zephrakon::platform {

// Receives each block of an answer's body (at most 64 KiB); false stops the transfer.
using HttpsBodySink = std::function<bool(std::span<const std::uint8_t>)>;

struct HttpsExchangeOptions {
    std::chrono::steady_clock::time_point deadline;  // the transfer is abandoned when it passes
    const std::atomic<bool>* cancel = nullptr;       // the caller's flag, only read; may be absent
};

enum class HttpsEnd {
    answered,      // an answer arrived; for 200 its whole body went to the sink
    sink_stopped,  // the sink answered false; the transfer was stopped
    failed,        // no usable answer: `error` says why
    cancelled,     // the cancel flag was seen
    timed_out,     // the deadline passed
};

struct HttpsExchange {
    HttpsEnd end = HttpsEnd::failed;
    int status = 0;            // the answer's status code when one arrived
    std::string error;         // the reason when `end` is failed
    std::string date;          // the answer's Date header as sent, empty when absent
    std::string redirect_url;  // a 3xx answer's Location resolved against the address, else empty
};

class HttpsClient {
public:
    // A client that loads libcurl for each exchange only. `ca_file`, when not empty, replaces the
    // system's trusted authorities. Never fails: a missing or TLS-less libcurl fails each get.
    [[nodiscard]] static HttpsClient create(std::string user_agent, std::filesystem::path ca_file);

    // One GET of `url`. Only a 200 answer's body is read and streamed to `sink`; any other
    // answer ends after its headers. Cancel and the deadline are noticed within about 200 ms.
    // Blocks the calling thread; several threads may call at once. libcurl is loaded for the
    // exchange and unloaded after it.
    [[nodiscard]] HttpsExchange get(const std::string& url, const HttpsExchangeOptions& options,
                                    const HttpsBodySink& sink) const;

private:
    HttpsClient(std::string user_agent, std::filesystem::path ca_file);

    std::string user_agent_;         // sent with every request
    std::filesystem::path ca_file_;  // the trusted authorities, empty for the system's
};

// True when the text is an absolute address with the scheme https and a host, as libcurl reads it
// (false when libcurl can't be loaded).
[[nodiscard]] bool is_https_address(const std::string& text);

// A short English reason for a libcurl failure code.
[[nodiscard]] std::string transfer_error_text(int curl_code);

}  // namespace zephrakon::platform
