#include "client/web_state.h"

#include "base/encodings/json_members.h"
#include "client/reply_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

NginxState read_nginx_state(const nlohmann::json& nginx)
{
    NginxState read;
    read.error = text_if_string(nginx, keys::Error);
    read.running = base::bool_member(nginx, keys::Running).value_or(false);
    read.tls = base::bool_member(nginx, keys::Tls).value_or(false);
    read.https_off = base::bool_member(nginx, keys::HttpsOff).value_or(false);
    if (const auto given = base::int64_member(nginx, keys::HttpsPort); given && *given >= 0)
        read.https_port = *given;
    return read;
}

WebNotes read_web_notes(const nlohmann::json& result)
{
    WebNotes read;
    read.error = text_if_string(result, keys::Error);
    const nlohmann::json* nginx = base::member(result, keys::Nginx);
    read.nginx = read_nginx_state(nginx != nullptr ? *nginx : nlohmann::json());
    return read;
}

std::optional<NginxState> read_reloaded_nginx(const nlohmann::json& result)
{
    const nlohmann::json* nginx = base::object_member(result, keys::Nginx);
    return nginx != nullptr ? std::optional(read_nginx_state(*nginx)) : std::nullopt;
}

CertificateAuthority read_certificate_authority(const nlohmann::json& ca)
{
    return CertificateAuthority{base::text_or_empty(ca, keys::Der), base::text_or_empty(ca, keys::CommonName)};
}

std::optional<CertificateAuthority> read_certificate_reply(const nlohmann::json& result)
{
    const nlohmann::json* ca = base::object_member(result, keys::Ca);
    return ca != nullptr ? std::optional(read_certificate_authority(*ca)) : std::nullopt;
}

}  // namespace zephrakon::client
