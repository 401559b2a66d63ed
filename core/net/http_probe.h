#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The smallest HTTP client there is: one HTTP/1.0 GET to a loopback port, for "is it up yet?"
// checks of the servers the service starts.
namespace zephrakon::core {

// The body of a 200 answer from 127.0.0.1:port to "GET <path>" with Host <host>; empty for any other
// answer, no answer, or a server that doesn't listen. The time limit applies to each send and
// receive; at most 64 KiB (plus one chunk) of the answer is read.
[[nodiscard]] std::optional<std::string> http_probe(std::uint16_t port, std::string_view host, std::string_view path,
                                                    std::chrono::milliseconds timeout);

// The body of a whole answer when its status line is HTTP/1.x with 200, else empty.
[[nodiscard]] std::optional<std::string> http_probe_body(std::string_view answer);

}  // namespace zephrakon::core
