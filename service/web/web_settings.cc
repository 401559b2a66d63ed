/*
 * Turns the "web" member of the configuration into checked settings and back, and applies change
 * requests to settings. Both inputs go through one reader that collects the named fields into a
 * change set, one merge that lays that set over existing settings, and one check of the custom
 * port pair. The pair check has to follow the merge, because a change may name just one of the two
 * ports and rely on the other being there already. Failures from the shared steps carry a message
 * alone; the request paths add the bad-parameters code.
 */
#include "service/web/web_settings.h"

#include <array>

#include "base/encodings/json_members.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/keys.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// Keeps three cases apart: an absent key leaves `target` none, null makes it hold an inner none,
// and a valid number makes it hold that number.
base::Result<void> read_port(const nlohmann::json& object, std::string_view key, std::string_view prefix,
                             std::optional<std::optional<std::uint16_t>>& target)
{
    const auto* found = base::member(object, key);
    if (found == nullptr)
        return base::succeeded();
    if (found->is_null()) {
        // An emplace without arguments sets the outer optional around an empty inner one.
        // Assigning nullopt would empty the outer one too, and the null would then read as "not
        // mentioned".
        target.emplace();
        return base::succeeded();
    }
    ZEPH_TRY(const std::uint16_t port, check_port_value(*found, prefixed_name(prefix, key)));
    target = port;
    return base::succeeded();
}

// The five fields of the object (each when present), stopping at the first bad one.
base::Result<WebSettingsChanges> read_web_fields(const nlohmann::json& object, std::string_view prefix)
{
    WebSettingsChanges changes;
    const auto* mode = base::member(object, keys::Ports);
    if (mode != nullptr) {
        // A value that isn't a string and a string that names no mode both end as none, so one
        // message covers both.
        changes.ports = mode->is_string() ? ports_mode_from_text(mode->get<std::string>()) : std::nullopt;
        if (!changes.ports)
            return base::failed(prefixed_name(prefix, keys::Ports) +
                                " must be \"auto\", \"standard\", \"alternate\" or \"custom\"");
    }
    ZEPH_TRY_VOID(read_port(object, keys::HttpPort, prefix, changes.http_port));
    ZEPH_TRY_VOID(read_port(object, keys::HttpsPort, prefix, changes.https_port));
    for (const auto& [key, target] :
         {std::pair{keys::Https, &changes.https}, {keys::SharedHttps, &changes.shared_https}}) {
        std::string refusal = prefixed_name(prefix, key) + " must be true or false";
        ZEPH_TRY_VOID(base::read_bool_member(object, key, *target, std::move(refusal)));
    }
    return changes;
}

// The test is on the outer optional only: a port change that holds an inner none passes it and
// clears the stored port.
void merge_web_changes(WebSettings& settings, const WebSettingsChanges& changes)
{
    if (changes.ports)
        settings.ports = *changes.ports;
    if (changes.http_port)
        settings.http_port = *changes.http_port;
    if (changes.https_port)
        settings.https_port = *changes.https_port;
    if (changes.https)
        settings.https = *changes.https;
    if (changes.shared_https)
        settings.shared_https = *changes.shared_https;
}

// Only the custom mode needs the pair; in the other modes the ports may be unset or equal. Custom
// with 8080 twice fails with "(both are 8080)". The presence test comes first because the
// comparison dereferences both.
base::Result<void> check_custom_pair(const WebSettings& settings)
{
    if (settings.ports == PortsMode::custom) {
        if (!settings.http_port || !settings.https_port)
            return base::failed("custom ports need both an http port and an https port");
        if (*settings.http_port == *settings.https_port)
            return base::failed("the http port and the https port must be different (both are " +
                                std::to_string(*settings.http_port) + ")");
    }
    return base::succeeded();
}

}  // namespace

std::string prefixed_name(std::string_view prefix, std::string_view field)
{
    std::string name(prefix);
    name += field;
    return name;
}

base::Result<std::uint16_t> check_port_value(const nlohmann::json& value, std::string_view field)
{
    const std::string range = std::string(field) + " must be a port number from 1 to 65535";
    // The JSON library counts unsigned values as integers too, so this test has to come first;
    // otherwise a number above the signed 64-bit range would be misread. 70000 fails here with ",
    // not 70000", a parsed -1 fails in the signed branch, and 80.5 or "80" reaches the last line,
    // which names no number.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number >= 1 && number <= 65535)
            return static_cast<std::uint16_t>(number);
        return base::failed(range + ", not " + std::to_string(number));
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= 1 && number <= 65535)
            return static_cast<std::uint16_t>(number);
        return base::failed(range + ", not " + std::to_string(number));
    }
    return base::failed(range);
}

base::Result<void> apply_web_fields(WebSettings& settings, const nlohmann::json& object, std::string_view prefix)
{
    if (object.is_object()) {
        ZEPH_TRY(const WebSettingsChanges changes, read_web_fields(object, prefix));
        merge_web_changes(settings, changes);
    }
    // The merge has happened by now, so after a failure here `settings` holds the rejected values
    // and the caller must drop them.
    return check_custom_pair(settings);
}

base::Result<WebSettingsChanges> read_web_changes(const nlohmann::json& changes)
{
    if (!changes.is_object())
        return base::refused(protocol::codes::BadParams, "the changes must be an object");
    // Has to list the same keys that read_web_fields reads: a key added only there would be
    // refused here as unknown.
    constexpr std::array<std::string_view, 5> known = {keys::Ports, keys::HttpPort, keys::HttpsPort, keys::Https,
                                                       keys::SharedHttps};
    for (const auto& [key, value] : changes.items()) {
        bool is_known = false;
        for (std::string_view name : known)
            is_known = is_known || name == key;
        if (!is_known)
            return base::refused(protocol::codes::BadParams, "\"" + key + "\" isn't a web setting");
    }
    base::Result<WebSettingsChanges> read = read_web_fields(changes, "");
    if (!read)
        return base::refused(protocol::codes::BadParams, read.error());
    return read;
}

base::Result<void> apply_web_changes(WebSettings& settings, const WebSettingsChanges& changes)
{
    // The check needs the merged result, hence the copy. With custom ports 8080 and 8443 stored, a
    // change of http_port to 8443 is a fine port by itself but makes the pair equal, and is
    // refused.
    WebSettings changed = settings;
    merge_web_changes(changed, changes);
    if (auto checked = check_custom_pair(changed); !checked)
        return base::refused(protocol::codes::BadParams, checked.error());
    settings = changed;
    return base::succeeded();
}

base::Result<WebSettings> web_settings_from_config(const AppConfig& config)
{
    WebSettings settings;
    if (!config.other.is_object())
        return settings;
    const auto* web = base::member(config.other, keys::Web);
    if (web == nullptr)
        return settings;
    if (!web->is_object())
        return base::failed("\"web\" must be an object");
    ZEPH_TRY_VOID(apply_web_fields(settings, *web, "web."));
    return settings;
}

void write_web_settings(AppConfig& config, const WebSettings& settings)
{
    if (!config.other.is_object())
        config.other = nlohmann::json::object();
    nlohmann::json web = nlohmann::json::object();
    // Starts from the stored object so that keys unknown here survive; a "web" that isn't an
    // object gives way to a new one.
    if (const auto* found = base::object_member(config.other, keys::Web))
        web = *found;
    web[keys::Ports] = ports_mode_text(settings.ports);
    // Both ports are erased first, so that a cleared port disappears from the file instead of
    // keeping its old number.
    web.erase(keys::HttpPort);
    web.erase(keys::HttpsPort);
    if (settings.http_port)
        web[keys::HttpPort] = *settings.http_port;
    if (settings.https_port)
        web[keys::HttpsPort] = *settings.https_port;
    web[keys::Https] = settings.https;
    web[keys::SharedHttps] = settings.shared_https;
    config.other[keys::Web] = std::move(web);
}

}  // namespace zephrakon::service
