#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// How one app runner stands: the app runners report it, the web front shows it and watches the
// Apache backend by it, so it lives here beside the app's spec. A plain value.
namespace zephrakon::core {

struct AppRunStatus {
    std::string state;                           // "sleeping", "starting", "running" or "failed"
    std::uint16_t port = 0;                      // the front port
    std::uint32_t connections = 0;               // client connections served now
    std::filesystem::path log;                   // the app's log
    std::optional<std::uint16_t> internal_port;  // the server's port while one is held
    std::optional<int> pid;                      // the running server's process
    std::string command;                         // the last server command that started; empty: none yet
    std::string error;                           // the last failure; empty when none

    friend bool operator==(const AppRunStatus&, const AppRunStatus&) = default;
};

}  // namespace zephrakon::core
