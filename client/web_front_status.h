#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

// What the window's status strip reads of a web.status result and of a status result. Reading
// never fails: a missing or mistyped member reads as none.
namespace zephrakon::client {

struct WebFrontStatus {
    bool has_nginx = false;  // the result has an "nginx" object; the members below are its own
    bool running = false;
    bool tls = false;  // nginx listens on the https port too
    std::optional<std::uint64_t> http_port;
    std::optional<std::uint64_t> https_port;
    std::optional<std::uint64_t> idle_after_s;  // the result's own, when the service sleeps idle servers
};

[[nodiscard]] WebFrontStatus read_web_front_status(const nlohmann::json& result);

// The service's memory in bytes that a status result gives.
[[nodiscard]] std::optional<std::uint64_t> read_memory_bytes(const nlohmann::json& result);

}  // namespace zephrakon::client
