#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// What the window reads of the web settings replies (web.settings.get, web.settings.set) and of the
// "ca" object that they and certificates.ensure carry. Reading never fails: a missing or mistyped
// member keeps its default.
namespace zephrakon::client {

// An asked port the web front can't have.
struct TakenPort {
    std::int32_t port = 0;
    std::uint32_t pid = 0;    // 0 when unknown
    std::string program;      // empty when unknown
    bool privileged = false;  // nothing seen holds it, but this user may not bind a port that low
};

struct CaStatus {
    enum class State : std::uint8_t { none = 0, trusted = 1, not_trusted = 2, unreadable = 3 };
    State state = State::none;
    std::string der;  // base64, as the service sent it
    std::string common_name;
    std::string viewer;  // the certificate file that shows it
    std::string error;
};

struct WebSettingsReply {
    std::string mode = "auto";  // auto, standard, alternate or custom; an unknown word reads as auto
    std::optional<std::int32_t> http_port;
    std::optional<std::int32_t> https_port;
    bool https = true;
    bool shared_https = false;
    std::optional<std::int32_t> in_use_http;  // what the web front listens on now
    std::optional<std::int32_t> in_use_https;
    std::vector<TakenPort> taken;
    CaStatus ca;
};

// The four port modes' words, in the order the settings offer them.
inline constexpr std::string_view PortModes[] = {"auto", "standard", "alternate", "custom"};

// The index of a mode word in PortModes; 0 for any other word.
[[nodiscard]] int port_mode_index(std::string_view mode);

// No record unless the value is an object with "ports" as text.
[[nodiscard]] std::optional<WebSettingsReply> read_web_settings_reply(const nlohmann::json& result);
// A "ca" object; `none` when it is no object, `unreadable` when it has an "error".
[[nodiscard]] CaStatus read_ca_status(const nlohmann::json& ca);
// The "ca" object of any reply; none when the result has no such object.
[[nodiscard]] std::optional<CaStatus> read_ca_member(const nlohmann::json& result);

// The web.settings.set change of a port mode (a number outside PortModes means custom), with the
// pair as http_port and https_port when there is one.
struct PortPairChange {
    std::int32_t http = 0;
    std::int32_t https = 0;
};
[[nodiscard]] nlohmann::json web_ports_change(int mode, const std::optional<PortPairChange>& pair);

// The projects folder a folders.set result confirms; empty when it names none.
[[nodiscard]] std::string read_projects_dir(const nlohmann::json& result);

}  // namespace zephrakon::client
