#include "window/firstrun/ports_settings.h"

#include <array>

#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "window/shell/text_direction.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

namespace keys = core::protocol::keys;
using core::text_or_empty;
using nlohmann::json;

struct PortMode {
    std::string_view word;
    UiTextId label;
    UiTextId explanation;
    std::string_view example;
};

constexpr std::array<PortMode, 4> kModes{{
    {"auto", UiTextId::ports_automatic, UiTextId::n80_443_when_theyre_free, ""},
    {"standard", UiTextId::ports_80_and_443, UiTextId::addresses_without_port_such, "https://shop.localhost"},
    {"alternate", UiTextId::ports_8080_and_8443, UiTextId::addresses_with_port_such, "https://shop.localhost:8443"},
    {"custom", UiTextId::other_ports, UiTextId::two_port_numbers_your_own, ""},
}};

const PortMode& mode_of(int index)
{
    return index >= 0 && index < 4 ? kModes[static_cast<std::size_t>(index)] : kModes[0];
}

std::optional<std::int32_t> read_port_text(std::string_view text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
        return std::nullopt;
    return value;
}

std::vector<PortTaken> read_taken(const json& result)
{
    std::vector<PortTaken> taken;
    const json* list = core::array_member(result, keys::Taken);
    if (list == nullptr)
        return taken;
    for (const json& element : *list) {
        std::optional<std::int32_t> port = core::int32_member_wrapped(element, keys::Port);
        if (!port)
            continue;
        std::optional<std::int64_t> pid = core::int64_member(element, keys::Pid);
        bool known = pid && *pid >= 1 && *pid <= 4294967295LL;
        taken.push_back({*port, known ? static_cast<std::uint32_t>(*pid) : 0u, text_or_empty(element, keys::Program)});
    }
    return taken;
}

}  // namespace

CaStatus read_ca_status(const json& ca)
{
    CaStatus status;
    if (!ca.is_object())
        return status;
    if (core::member(ca, keys::Error) != nullptr) {
        status.state = CaStatus::State::unreadable;
        status.error = text_or_empty(ca, keys::Error);
        return status;
    }
    status.der = text_or_empty(ca, keys::Der);
    status.common_name = text_or_empty(ca, keys::CommonName);
    status.viewer = text_or_empty(ca, keys::Viewer);
    status.state = text_or_empty(ca, keys::Trusted) == "yes" ? CaStatus::State::trusted : CaStatus::State::not_trusted;
    return status;
}

std::optional<PortsSettings> read_ports_settings(const json& result)
{
    const std::string* mode = core::text_member(result, keys::Ports);
    if (mode == nullptr)
        return std::nullopt;
    PortsSettings settings;
    settings.mode = kModes[static_cast<std::size_t>(port_mode_index(*mode))].word;
    settings.http_port = core::int32_member_wrapped(result, keys::HttpPort);
    settings.https_port = core::int32_member_wrapped(result, keys::HttpsPort);
    settings.https = core::bool_member(result, keys::Https).value_or(true);
    settings.shared_https = core::bool_member(result, keys::SharedHttps).value_or(false);
    if (const json* in_use = core::object_member(result, keys::InUse)) {
        settings.in_use_http = core::int32_member_wrapped(*in_use, keys::Http);
        settings.in_use_https = core::int32_member_wrapped(*in_use, keys::Https);
    }
    settings.taken = read_taken(result);
    const json* ca = core::member(result, keys::Ca);
    settings.ca = read_ca_status(ca != nullptr ? *ca : json());
    return settings;
}

bool read_ca_reply(PortsSettings& settings, const json& result)
{
    const json* ca = core::object_member(result, keys::Ca);
    if (ca == nullptr)
        return false;
    CaStatus status = read_ca_status(*ca);
    if (status.viewer.empty())
        status.viewer = settings.ca.viewer;
    settings.ca = std::move(status);
    return settings.ca.state != CaStatus::State::none && !settings.ca.der.empty();
}

std::string ca_status_text(const PortsSettings& settings, UiLanguage language)
{
    switch (settings.ca.state) {
    case CaStatus::State::trusted:
        return std::string(ui_text(language, UiTextId::browsers_trust_it));
    case CaStatus::State::not_trusted:
        return std::string(ui_text(language, UiTextId::browsers_dont_trust_it_yet));
    case CaStatus::State::unreadable: {
        std::string error = is_rtl(language) ? force_ltr(settings.ca.error) : settings.ca.error;
        std::string_view arguments[] = {error};
        return fill_template(ui_text(language, UiTextId::cant_read), ArgumentMarks::none, arguments);
    }
    default:
        return std::string(ui_text(language, UiTextId::there_isnt_one_yet_trust));
    }
}

int port_mode_index(std::string_view mode)
{
    for (std::size_t index = 0; index < kModes.size(); ++index) {
        if (kModes[index].word == mode)
            return static_cast<int>(index);
    }
    return 0;
}

std::string https_ports_text(int mode, UiLanguage language)
{
    return std::string(ui_text(language, mode_of(mode).label));
}

std::string address_style_text(int mode, UiLanguage language)
{
    const PortMode& chosen = mode_of(mode);
    return ui_text_format(language, chosen.explanation, {chosen.example});
}

std::string ports_in_use_text(const PortsSettings& settings, UiLanguage language)
{
    if (!settings.in_use_http || !settings.in_use_https)
        return std::string(ui_text(language, UiTextId::nothing_served_now_no_port));
    return ui_text_format(language, UiTextId::use_now_http_https,
                          {std::to_string(*settings.in_use_http), std::to_string(*settings.in_use_https)});
}

std::vector<std::string> port_conflict_lines(const PortsSettings& settings, UiLanguage language)
{
    std::vector<std::string> lines;
    for (const PortTaken& taken : settings.taken) {
        std::string port = std::to_string(taken.port);
        if (!taken.program.empty())
            lines.push_back(ui_text_format(language, UiTextId::port_use_by, {port, taken.program}));
        else if (taken.pid != 0)
            lines.push_back(
                ui_text_format(language, UiTextId::port_in_use_by_process, {port, std::to_string(taken.pid)}));
        else
            lines.push_back(ui_text_format(language, UiTextId::port_in_use_by_another_program, {port}));
    }
    if (!lines.empty() && settings.mode != "auto")
        lines.emplace_back(ui_text(language, UiTextId::zephrakon_uses_other_ports_until));
    return lines;
}

PortPair parse_port_pair(std::string_view http, std::string_view https, UiTextId& reason)
{
    std::optional<std::int32_t> first = read_port_text(http);
    std::optional<std::int32_t> second = read_port_text(https);
    if (!first || !second) {
        reason = UiTextId::type_port_numbers_1_to_65535;
        return {};
    }
    if (*first == *second) {
        reason = UiTextId::http_port_https_port_must;
        return {};
    }
    return {*first, *second, true};
}

json ports_json(int mode, const std::optional<PortPair>& pair)
{
    json change = json::object();
    change[keys::Ports] = mode >= 0 && mode < 4 ? kModes[static_cast<std::size_t>(mode)].word : "custom";
    if (pair) {
        change[keys::HttpPort] = pair->http;
        change[keys::HttpsPort] = pair->https;
    }
    return change;
}

}  // namespace zephrakon::window
