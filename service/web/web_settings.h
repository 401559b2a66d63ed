#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "core/settings/app_config.h"
#include "service/web/web_ports.h"

// Reading, checking and writing config.json's "web" object. Every message names the field the way
// the caller sees it: "web.<key>" for the settings file, the bare key for a change request.
namespace zephrakon::service {

[[nodiscard]] std::string prefixed_name(std::string_view prefix, std::string_view field);

// A JSON integer from 1 to 65535. Otherwise "<field> must be a port number from 1 to 65535", with
// ", not <number>" for an integer out of range.
[[nodiscard]] base::Result<std::uint16_t> check_port_value(const nlohmann::json& value, std::string_view field);

// A change of the web settings: the members a request names, none for the others.
struct WebSettingsChanges {
    std::optional<PortsMode> ports;
    std::optional<std::optional<std::uint16_t>> http_port;   // an inner none (null) clears the port
    std::optional<std::optional<std::uint16_t>> https_port;  // likewise
    std::optional<bool> https;
    std::optional<bool> shared_https;
};

// Reads ports, http_port, https_port, https and shared_https (each when present) into `settings`,
// stopping at the first bad one; then checks the custom pair. Other keys are ignored.
[[nodiscard]] base::Result<void> apply_web_fields(WebSettings& settings, const nlohmann::json& object,
                                                  std::string_view prefix);

// A change request: an object of the five keys only, each of its type; `bad_params` with the
// first fault.
[[nodiscard]] base::Result<WebSettingsChanges> read_web_changes(const nlohmann::json& changes);

// The changes on the settings, then the custom pair checked; `bad_params` when it doesn't hold.
// `settings` changes only when all is well.
[[nodiscard]] base::Result<void> apply_web_changes(WebSettings& settings, const WebSettingsChanges& changes);

// The settings of config.json; the defaults without a "web" key. Refused when it can't be used.
[[nodiscard]] base::Result<WebSettings> web_settings_from_config(const core::AppConfig& config);

// Stores the settings as config.json's "web" object, keeping its other keys.
void write_web_settings(core::AppConfig& config, const WebSettings& settings);

}  // namespace zephrakon::service
