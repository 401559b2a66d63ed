#include "service/web/web_settings.h"

#include <array>

#include "core/protocol/keys.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

bool read_bool(const nlohmann::json& object, std::string_view key, std::string_view prefix, bool& target,
               std::string& error)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_boolean()) {
        error = prefixed_name(prefix, key) + " must be true or false";
        return false;
    }
    target = found->get<bool>();
    return true;
}

bool read_port(const nlohmann::json& object, std::string_view key, std::string_view prefix,
               std::optional<std::uint16_t>& target, std::string& error)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (found->is_null()) {
        target.reset();
        return true;
    }
    const std::optional<std::uint16_t> port = check_port_value(*found, prefixed_name(prefix, key), error);
    if (!port)
        return false;
    target = port;
    return true;
}

}  // namespace

std::string prefixed_name(std::string_view prefix, std::string_view field)
{
    std::string name(prefix);
    name += field;
    return name;
}

std::optional<std::uint16_t> check_port_value(const nlohmann::json& value, std::string_view field, std::string& error)
{
    const std::string range = std::string(field) + " must be a port number from 1 to 65535";
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number >= 1 && number <= 65535)
            return static_cast<std::uint16_t>(number);
        error = range + ", not " + std::to_string(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= 1 && number <= 65535)
            return static_cast<std::uint16_t>(number);
        error = range + ", not " + std::to_string(number);
        return std::nullopt;
    }
    error = range;
    return std::nullopt;
}

bool apply_web_fields(WebSettings& settings, const nlohmann::json& object, std::string_view prefix, std::string& error)
{
    if (object.is_object()) {
        const auto mode = object.find(keys::Ports);
        if (mode != object.end()) {
            const std::optional<PortsMode> parsed =
                mode->is_string() ? ports_mode_from_text(mode->get<std::string>()) : std::nullopt;
            if (!parsed) {
                error =
                    prefixed_name(prefix, keys::Ports) + " must be \"auto\", \"standard\", \"alternate\" or \"custom\"";
                return false;
            }
            settings.ports = *parsed;
        }
        if (!read_port(object, keys::HttpPort, prefix, settings.http_port, error))
            return false;
        if (!read_port(object, keys::HttpsPort, prefix, settings.https_port, error))
            return false;
        if (!read_bool(object, keys::Https, prefix, settings.https, error))
            return false;
        if (!read_bool(object, keys::SharedHttps, prefix, settings.shared_https, error))
            return false;
    }
    if (settings.ports == PortsMode::custom) {
        if (!settings.http_port || !settings.https_port) {
            error = "custom ports need both an http port and an https port";
            return false;
        }
        if (*settings.http_port == *settings.https_port) {
            error = "the http port and the https port must be different (both are " +
                std::to_string(*settings.http_port) + ")";
            return false;
        }
    }
    return true;
}

bool apply_web_changes(WebSettings& settings, const nlohmann::json& changes, std::string& error)
{
    if (!changes.is_object()) {
        error = "the changes must be an object";
        return false;
    }
    constexpr std::array<std::string_view, 5> known = {keys::Ports, keys::HttpPort, keys::HttpsPort, keys::Https,
                                                       keys::SharedHttps};
    for (const auto& [key, value] : changes.items()) {
        bool is_known = false;
        for (std::string_view name : known)
            is_known = is_known || name == key;
        if (!is_known) {
            error = "\"" + key + "\" isn't a web setting";
            return false;
        }
    }
    WebSettings changed = settings;
    if (!apply_web_fields(changed, changes, "", error))
        return false;
    settings = changed;
    return true;
}

std::optional<WebSettings> web_settings_from_config(const AppConfig& config, std::string& error)
{
    WebSettings settings;
    if (!config.other.is_object())
        return settings;
    const auto web = config.other.find(keys::Web);
    if (web == config.other.end())
        return settings;
    if (!web->is_object()) {
        error = "\"web\" must be an object";
        return std::nullopt;
    }
    if (!apply_web_fields(settings, *web, "web.", error))
        return std::nullopt;
    return settings;
}

void write_web_settings(AppConfig& config, const WebSettings& settings)
{
    if (!config.other.is_object())
        config.other = nlohmann::json::object();
    nlohmann::json web = nlohmann::json::object();
    const auto found = config.other.find(keys::Web);
    if (found != config.other.end() && found->is_object())
        web = *found;
    web[keys::Ports] = ports_mode_text(settings.ports);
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
