/*
 * Turns the web settings into the port pair nginx serves on. A reload enters through
 * decide_web_ports, which takes the forced pair, keeps the pair being served, or has
 * pick_web_ports try the asked pair and then the automatic search. No state is kept here: the last
 * choice comes in as PortMemory and free ports are found through the caller's check.
 */
#include "service/web/web_ports.h"

#include "core/net/port_ranges.h"

namespace zephrakon::service {
using namespace core;

std::string_view ports_mode_text(PortsMode mode)
{
    switch (mode) {
    case PortsMode::standard:
        return "standard";
    case PortsMode::alternate:
        return "alternate";
    case PortsMode::custom:
        return "custom";
    // Leaves the switch for the last return, so a value outside the enumerators also reads as
    // "auto".
    case PortsMode::automatic:
        break;
    }
    return "auto";
}

std::optional<PortsMode> ports_mode_from_text(std::string_view text)
{
    // Compares with ports_mode_text, so both directions share one spelling. The match is exact:
    // "Auto" or an empty text gives none.
    for (PortsMode mode : {PortsMode::automatic, PortsMode::standard, PortsMode::alternate, PortsMode::custom}) {
        if (ports_mode_text(mode) == text)
            return mode;
    }
    return std::nullopt;
}

std::optional<WebPorts> requested_web_ports(const WebSettings& settings)
{
    switch (settings.ports) {
    case PortsMode::standard:
        return WebPorts{StandardHttpPort, StandardHttpsPort, false};
    case PortsMode::alternate:
        return WebPorts{AlternateHttpPort, AlternateHttpsPort, false};
    case PortsMode::custom:
        if (settings.http_port && settings.https_port) {
            return WebPorts{*settings.http_port, *settings.https_port, false};
        }
        return std::nullopt;
    case PortsMode::automatic:
        break;
    }
    return std::nullopt;
}

std::optional<WebPorts> pick_web_ports_auto(const PortCheck& check)
{
    if (check(StandardHttpPort) && check(StandardHttpsPort))
        return WebPorts{StandardHttpPort, StandardHttpsPort, false};
    // Both ports move in step: i = 3 tests 8083 with 8446. One taken port rules out the whole
    // pair.
    for (int i = 0; i < FallbackPairs; ++i) {
        const auto http = static_cast<std::uint16_t>(AlternateHttpPort + i);
        const auto https = static_cast<std::uint16_t>(AlternateHttpsPort + i);
        if (check(http) && check(https))
            return WebPorts{http, https, true};
    }
    return std::nullopt;
}

WebPortChoice pick_web_ports(const WebSettings& settings, const PortCheck& check)
{
    WebPortChoice choice;
    const std::optional<WebPorts> asked = requested_web_ports(settings);
    if (!asked) {
        choice.ports = pick_web_ports_auto(check);
        return choice;
    }
    // Both ports are tested before anything is decided, so that `taken` can list both.
    const bool http_free = check(asked->http_port);
    const bool https_free = check(asked->https_port);
    if (!http_free)
        choice.taken.push_back(asked->http_port);
    if (!https_free)
        choice.taken.push_back(asked->https_port);
    if (http_free && https_free) {
        choice.ports = asked;
        return choice;
    }
    // The search may land on 80/443, which it doesn't mark as a fallback, so the mark is set here.
    // Asked 8080/8443 with 8443 taken and 80/443 free gives 80/443, fallback, taken {8443}.
    choice.ports = pick_web_ports_auto(check);
    if (choice.ports)
        choice.ports->fallback = true;
    return choice;
}

PortDecision decide_web_ports(const WebSettings& settings, const std::optional<WebPorts>& forced,
                              const PortMemory& memory, const PortCheck& check)
{
    PortDecision decision;
    decision.requested = requested_web_ports(settings);
    if (forced) {
        decision.ports = forced;
    } else if (memory.serving) {
        decision.taken = memory.taken;
        const WebPorts serving = *memory.serving;
        // nginx holds its own pair, so the plain check would report those two ports as taken.
        const PortCheck check_beside_nginx = [&](std::uint16_t port) {
            return port == serving.http_port || port == serving.https_port || check(port);
        };
        const std::optional<WebPorts>& requested = decision.requested;
        const bool asked_changed = requested != memory.asked;
        // Asked 80/443 while serving 8080/8443 because 80 was taken: once both are free, the pair
        // is chosen anew. Automatic mode asks for no pair, so a freed port alone moves nothing.
        const bool taken_now_free = !memory.taken.empty() && requested && check_beside_nginx(requested->http_port) &&
            check_beside_nginx(requested->https_port);
        // The serving pair and its taken list stand unless a new search finds a pair.
        decision.ports = serving;
        if (asked_changed || taken_now_free) {
            WebPortChoice choice = pick_web_ports(settings, check_beside_nginx);
            if (choice.ports) {
                decision.ports = choice.ports;
                decision.taken = std::move(choice.taken);
            }
        }
    } else {
        WebPortChoice choice = pick_web_ports(settings, check);
        decision.ports = choice.ports;
        decision.taken = std::move(choice.taken);
    }
    // A first choice, with no serving pair before it, isn't a move.
    decision.moved = decision.ports && memory.serving && *memory.serving != *decision.ports;
    return decision;
}

}  // namespace zephrakon::service
