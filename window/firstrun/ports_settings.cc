#include "window/firstrun/ports_settings.h"

#include <algorithm>
#include <array>

#include "core/encodings/text_direction.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// By mode index (client::PortModes).
struct PortMode {
    UiTextId label;
    UiTextId explanation;
    std::string_view example;
};

constexpr std::array<PortMode, 4> Modes{{
    {UiTextId::ports_automatic, UiTextId::n80_443_when_theyre_free, ""},
    {UiTextId::ports_80_and_443, UiTextId::addresses_without_port_such, "https://shop.localhost"},
    {UiTextId::ports_8080_and_8443, UiTextId::addresses_with_port_such, "https://shop.localhost:8443"},
    {UiTextId::other_ports, UiTextId::two_port_numbers_your_own, ""},
}};

const PortMode& mode_of(int index)
{
    return index >= 0 && index < 4 ? Modes[static_cast<std::size_t>(index)] : Modes[0];
}

}  // namespace

std::optional<PortsSettings> read_ports_settings(const json& result)
{
    return client::read_web_settings_reply(result);
}

bool read_ca_reply(PortsSettings& settings, const json& result)
{
    std::optional<CaStatus> read = client::read_ca_member(result);
    if (!read)
        return false;
    CaStatus status = std::move(*read);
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
        std::string error = is_rtl(language) ? core::force_ltr(settings.ca.error) : settings.ca.error;
        std::string_view arguments[] = {error};
        return fill_template(ui_text(language, UiTextId::cant_read), ArgumentMarks::none, arguments);
    }
    default:
        return std::string(ui_text(language, UiTextId::there_isnt_one_yet_trust));
    }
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

std::string ports_in_use_text(const PortsSettings& settings, bool https_served, UiLanguage language)
{
    if (!settings.in_use_http || !settings.in_use_https)
        return std::string(ui_text(language, UiTextId::nothing_served_now_no_port));
    // The https port is kept for the web front, but nothing listens there until it serves TLS.
    if (!https_served)
        return ui_text_format(language, UiTextId::use_now_http, {std::to_string(*settings.in_use_http)});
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
        else if (taken.privileged)
            lines.push_back(ui_text_format(language, UiTextId::port_kept_for_system, {port}));
        else
            lines.push_back(ui_text_format(language, UiTextId::port_in_use_by_another_program, {port}));
    }
    const bool any_held = std::any_of(settings.taken.begin(), settings.taken.end(),
                                      [](const PortTaken& taken) { return !taken.privileged; });
    if (any_held && settings.mode != "auto")
        lines.emplace_back(ui_text(language, UiTextId::zephrakon_uses_other_ports_until));
    return lines;
}

json ports_json(int mode, const std::optional<PortPair>& pair)
{
    if (!pair)
        return client::web_ports_change(mode, std::nullopt);
    return client::web_ports_change(mode, client::PortPairChange{pair->http, pair->https});
}

}  // namespace zephrakon::window
