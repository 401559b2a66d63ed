#include "client/web_settings_reply.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "core/protocol/port_words.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

constexpr std::int64_t LargestPid = 4294967295LL;

std::vector<TakenPort> read_taken(const json& result)
{
    std::vector<TakenPort> taken;
    const json* list = base::array_member(result, keys::Taken);
    if (list == nullptr)
        return taken;
    for (const json& element : *list) {
        const std::optional<std::int32_t> port = base::int32_member_wrapped(element, keys::Port);
        if (!port)
            continue;
        const std::optional<std::int64_t> pid = base::int64_member(element, keys::Pid);
        const bool known = pid && *pid >= 1 && *pid <= LargestPid;
        taken.push_back({*port, known ? static_cast<std::uint32_t>(*pid) : 0u,
                         base::text_or_empty(element, keys::Program),
                         base::text_or_empty(element, keys::Reason) == core::protocol::words::PortPrivileged});
    }
    return taken;
}

}  // namespace

int port_mode_index(std::string_view mode)
{
    for (std::size_t index = 0; index < std::size(PortModes); ++index) {
        if (PortModes[index] == mode)
            return static_cast<int>(index);
    }
    return 0;
}

CaStatus read_ca_status(const json& ca)
{
    CaStatus status;
    if (!ca.is_object())
        return status;
    if (base::member(ca, keys::Error) != nullptr) {
        status.state = CaStatus::State::unreadable;
        status.error = base::text_or_empty(ca, keys::Error);
        return status;
    }
    status.der = base::text_or_empty(ca, keys::Der);
    status.common_name = base::text_or_empty(ca, keys::CommonName);
    status.viewer = base::text_or_empty(ca, keys::Viewer);
    status.state =
        base::text_or_empty(ca, keys::Trusted) == "yes" ? CaStatus::State::trusted : CaStatus::State::not_trusted;
    return status;
}

std::optional<CaStatus> read_ca_member(const json& result)
{
    const json* ca = base::object_member(result, keys::Ca);
    return ca != nullptr ? std::optional(read_ca_status(*ca)) : std::nullopt;
}

std::optional<WebSettingsReply> read_web_settings_reply(const json& result)
{
    const std::string* mode = base::text_member(result, keys::Ports);
    if (mode == nullptr)
        return std::nullopt;
    WebSettingsReply read;
    read.mode = PortModes[port_mode_index(*mode)];
    read.http_port = base::int32_member_wrapped(result, keys::HttpPort);
    read.https_port = base::int32_member_wrapped(result, keys::HttpsPort);
    read.https = base::bool_member(result, keys::Https).value_or(true);
    read.shared_https = base::bool_member(result, keys::SharedHttps).value_or(false);
    if (const json* in_use = base::object_member(result, keys::InUse)) {
        read.in_use_http = base::int32_member_wrapped(*in_use, keys::Http);
        read.in_use_https = base::int32_member_wrapped(*in_use, keys::Https);
    }
    read.taken = read_taken(result);
    const json* ca = base::member(result, keys::Ca);
    read.ca = read_ca_status(ca != nullptr ? *ca : json());
    return read;
}

json web_ports_change(int mode, const std::optional<PortPairChange>& pair)
{
    json change = json::object();
    const bool known = mode >= 0 && mode < static_cast<int>(std::size(PortModes));
    change[keys::Ports] = known ? PortModes[mode] : PortModes[3];
    if (pair) {
        change[keys::HttpPort] = pair->http;
        change[keys::HttpsPort] = pair->https;
    }
    return change;
}

std::string read_projects_dir(const json& result)
{
    return base::text_or_empty(result, keys::ProjectsDir);
}

}  // namespace zephrakon::client
