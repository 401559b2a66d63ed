#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/net/port_ranges.h"

// The service's settings from the environment. Each variable is read on its own; a value that
// isn't a number (or is out of range) keeps that setting's default, silently.
namespace zephrakon::service {

struct WebPortsOverride {
    std::uint16_t http = 0;
    std::uint16_t https = 0;
};

struct EnvironmentSettings {
    std::optional<WebPortsOverride> web_ports;      // ZEPHRAKON_WEB_PORTS; none lets the web front choose
    unsigned php_workers = 4;                       // ZEPHRAKON_PHP_WORKERS, 1 to 16
    int idle_seconds = 600;                         // ZEPHRAKON_IDLE_SECONDS, at least 1
    std::chrono::milliseconds update_delay{60000};  // ZEPHRAKON_UPDATE_DELAY (given in seconds)
    // Only a build made for tests (ZEPHRAKON_TEST_OVERRIDES) also takes these from
    // ZEPHRAKON_FIRST_POOL_PORT and ZEPHRAKON_FIRST_APP_PORT (1 to 65535), so that services run
    // side by side by tests don't search the same ports.
    std::uint16_t first_pool_port = core::FirstPoolPort;
    std::uint16_t first_app_port = core::FirstAppPort;
    std::uint16_t first_app_internal_port = core::FirstAppInternalPort;  // ZEPHRAKON_FIRST_APP_INTERNAL_PORT
};

// "HTTP[,HTTPS]": without a comma HTTPS is HTTP + 363 (80 -> 443, 8080 -> 8443). Both must be 1 to
// 65535, else the whole override is ignored.
[[nodiscard]] std::optional<WebPortsOverride> parse_web_ports(std::string_view text);

// Unsigned; 0 becomes 1, above 16 becomes 16 (a negative number reads as a huge unsigned one).
[[nodiscard]] unsigned parse_php_workers(std::string_view text);

// Signed; below 1 becomes 1. A value outside the range of int keeps the default.
[[nodiscard]] int parse_idle_seconds(std::string_view text);

// Signed seconds; below 0 becomes 0. A value whose milliseconds don't fit 64 bits keeps the default.
[[nodiscard]] std::chrono::milliseconds parse_update_delay(std::string_view text);

// Reads all the variables (unset or empty ones keep their defaults).
[[nodiscard]] EnvironmentSettings environment_settings();

}  // namespace zephrakon::service
