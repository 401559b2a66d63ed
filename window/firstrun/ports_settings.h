#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/web_settings_reply.h"
#include "window/firstrun/port_pair.h"
#include "window/shell/ui_language.h"

// The window's model of the web settings replies: the ports in force, the HTTPS switches, the
// ports other programs hold and the local certificate authority; the texts made of it and the
// change a port choice sends. Pure; UI thread.
namespace zephrakon::window {

using PortTaken = client::TakenPort;
using CaStatus = client::CaStatus;
using PortsSettings = client::WebSettingsReply;

// No record unless the value is an object with "ports" as text.
[[nodiscard]] std::optional<PortsSettings> read_ports_settings(const nlohmann::json& result);
using client::read_ca_status;
// Takes "ca" of any reply into `settings`, keeping the old viewer when the new one is empty; true
// when the authority can be trusted now (it exists and its certificate came along). False and no
// change without a "ca" object.
[[nodiscard]] bool read_ca_reply(PortsSettings& settings, const nlohmann::json& result);

[[nodiscard]] std::string ca_status_text(const PortsSettings& settings, UiLanguage language);
// 0 auto, 1 standard, 2 alternate, 3 custom; any other word 0.
using client::port_mode_index;
// The title of a mode's choice ("Automatic", "80 and 443", ...).
[[nodiscard]] std::string https_ports_text(int mode, UiLanguage language);
[[nodiscard]] std::string address_style_text(int mode, UiLanguage language);
// `https_served`: the web front listens on the https port of the pair too (it serves TLS).
[[nodiscard]] std::string ports_in_use_text(const PortsSettings& settings, bool https_served, UiLanguage language);
[[nodiscard]] std::vector<std::string> port_conflict_lines(const PortsSettings& settings, UiLanguage language);
// The web settings change for a mode, with the pair as http_port and https_port.
[[nodiscard]] nlohmann::json ports_json(int mode, const std::optional<PortPair>& pair);

}  // namespace zephrakon::window
