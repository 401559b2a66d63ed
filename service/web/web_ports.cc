#include "service/web/web_ports.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "core/process_utilities.h"

namespace zephrakon::core {

namespace {

constexpr std::uint16_t kAlternateHttp = 8080;
constexpr std::uint16_t kAlternateHttps = 8443;
constexpr int kFallbackPairs = 20;

// Reads the leading number the way strtoul does: blanks skipped, digits up to the first other
// character. None when there are no digits or the value passes 65535.
std::optional<std::uint32_t> leading_number(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
    if (at < text.size() && text[at] == '+') ++at;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (value > 0xFFFFFFFFULL) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

bool is_port(std::uint32_t value) { return value >= 1 && value <= 65535; }

}  // namespace

std::string_view ports_mode_text(PortsMode mode) {
    switch (mode) {
        case PortsMode::standard: return "standard";
        case PortsMode::alternate: return "alternate";
        case PortsMode::custom: return "custom";
        case PortsMode::automatic: break;
    }
    return "auto";
}

std::optional<PortsMode> ports_mode_from_text(std::string_view text) {
    for (PortsMode mode : {PortsMode::automatic, PortsMode::standard, PortsMode::alternate, PortsMode::custom}) {
        if (ports_mode_text(mode) == text) return mode;
    }
    return std::nullopt;
}

std::optional<WebPorts> requested_web_ports(const WebSettings& settings) {
    switch (settings.ports) {
        case PortsMode::standard: return WebPorts{80, 443, false};
        case PortsMode::alternate: return WebPorts{kAlternateHttp, kAlternateHttps, false};
        case PortsMode::custom:
            if (settings.http_port && settings.https_port) {
                return WebPorts{*settings.http_port, *settings.https_port, false};
            }
            return std::nullopt;
        case PortsMode::automatic: break;
    }
    return std::nullopt;
}

std::optional<WebPorts> pick_web_ports_auto(const PortCheck& check) {
    if (check(80) && check(443)) return WebPorts{80, 443, false};
    for (int i = 0; i < kFallbackPairs; ++i) {
        const auto http = static_cast<std::uint16_t>(kAlternateHttp + i);
        const auto https = static_cast<std::uint16_t>(kAlternateHttps + i);
        if (check(http) && check(https)) return WebPorts{http, https, true};
    }
    return std::nullopt;
}

WebPortChoice pick_web_ports(const WebSettings& settings, const PortCheck& check) {
    WebPortChoice choice;
    const std::optional<WebPorts> asked = requested_web_ports(settings);
    if (!asked) {
        choice.ports = pick_web_ports_auto(check);
        return choice;
    }
    const bool http_free = check(asked->http_port);
    const bool https_free = check(asked->https_port);
    if (!http_free) choice.taken.push_back(asked->http_port);
    if (!https_free) choice.taken.push_back(asked->https_port);
    if (http_free && https_free) {
        choice.ports = asked;
        return choice;
    }
    choice.ports = pick_web_ports_auto(check);
    if (choice.ports) choice.ports->fallback = true;
    return choice;
}

std::optional<WebPorts> parse_forced_web_ports(std::string_view text) {
    const std::size_t comma = text.find(',');
    const std::optional<std::uint32_t> http = leading_number(text.substr(0, comma));
    if (!http || !is_port(*http)) return std::nullopt;
    std::optional<std::uint32_t> https;
    if (comma == std::string_view::npos) {
        https = *http + 363;
    } else {
        https = leading_number(text.substr(comma + 1));
    }
    if (!https || !is_port(*https)) return std::nullopt;
    return WebPorts{static_cast<std::uint16_t>(*http), static_cast<std::uint16_t>(*https), true};
}

std::optional<WebPorts> forced_web_ports_from_environment() {
    const std::optional<std::string> value = get_env_utf8("ZEPHRAKON_WEB_PORTS");
    if (!value) return std::nullopt;
    return parse_forced_web_ports(*value);
}

}  // namespace zephrakon::core
