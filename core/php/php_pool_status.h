#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How one php-cgi pool stands: the pools report it and the web front shows it, so it lives here
// beside the pool's plan. A plain value.
namespace zephrakon::core {

struct PhpPoolStatus {
    std::string name;         // the plan's name
    std::string php_version;  // the plan's PHP version text
    std::vector<std::uint16_t> ports;
    std::string state;  // "sleeping", "running" or "failed"
    std::vector<std::string> sites;
    bool keep_running = false;
    std::optional<int> pid;                    // the first worker's process, while workers run
    std::vector<int> pids;                     // every worker's process, with `pid` only
    std::optional<std::int64_t> idle_seconds;  // since the last request, while running
    std::string error;                         // why it failed or couldn't be made; empty when none

    friend bool operator==(const PhpPoolStatus&, const PhpPoolStatus&) = default;
};

}  // namespace zephrakon::core
