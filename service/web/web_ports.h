#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The port pair the nginx front serves on and how it is chosen from the web settings: the pair a
// mode asks for, the automatic search from 80/443 down to 8080+i/8443+i, and the fixed pair of
// ZEPHRAKON_WEB_PORTS. Pure functions; the port test is the caller's.
namespace zephrakon::service {

enum class PortsMode { automatic = 0, standard = 1, alternate = 2, custom = 3 };

// config.json's "web" object in memory. In custom mode both ports are set and differ.
struct WebSettings {
    PortsMode ports = PortsMode::automatic;
    std::optional<std::uint16_t> http_port;   // kept in every mode, used only in custom mode
    std::optional<std::uint16_t> https_port;  // likewise
    bool https = true;                        // projects over HTTPS while the authority is trusted
    bool shared_https = false;                // the shared sites over HTTPS too
};

struct WebPorts {
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    bool fallback = false;  // not the pair the settings ask for
    friend bool operator==(const WebPorts&, const WebPorts&) = default;
};

struct WebPortChoice {
    std::optional<WebPorts> ports;     // none when no pair is free
    std::vector<std::uint16_t> taken;  // ports of the asked pair that were not free, http first
};

using PortCheck = std::function<bool(std::uint16_t)>;

// "auto", "standard", "alternate" or "custom".
[[nodiscard]] std::string_view ports_mode_text(PortsMode mode);
[[nodiscard]] std::optional<PortsMode> ports_mode_from_text(std::string_view text);

// The pair the settings ask for: 80/443, 8080/8443, the custom pair; none in auto mode or when a
// custom port is missing.
[[nodiscard]] std::optional<WebPorts> requested_web_ports(const WebSettings& settings);

// 80 and 443 when both are free, else the first free 8080+i / 8443+i (i below 20, fallback).
[[nodiscard]] std::optional<WebPorts> pick_web_ports_auto(const PortCheck& check);

// The asked pair when both ports are free; otherwise the automatic search with `fallback` set and
// the taken asked ports listed.
[[nodiscard]] WebPortChoice pick_web_ports(const WebSettings& settings, const PortCheck& check);

// What the last choice left for the next: the pair nginx serves on (none while it serves on none),
// the pair the settings asked for then and the asked ports that were taken.
struct PortMemory {
    std::optional<WebPorts> serving;
    std::optional<WebPorts> asked;
    std::vector<std::uint16_t> taken;
};

struct PortDecision {
    std::optional<WebPorts> ports;      // none when no pair is free
    std::optional<WebPorts> requested;  // what the settings ask for now
    std::vector<std::uint16_t> taken;
    bool moved = false;  // nginx must be started afresh on the new pair
};

// The pair a reload serves on. `forced` replaces every choice. While nginx serves, its pair stays
// unless the settings ask for another or asked ports that were taken are free now (the serving
// pair counts as free then: nginx itself holds it).
[[nodiscard]] PortDecision decide_web_ports(const WebSettings& settings, const std::optional<WebPorts>& forced,
                                            const PortMemory& memory, const PortCheck& check);

}  // namespace zephrakon::service
