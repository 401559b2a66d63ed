#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// What zeph reads of the web front's replies: nginx's state (web.status, web.reload) and the local
// certificate authority (certificates.status, certificates.ensure). Reading never fails: a missing
// or mistyped member keeps its default.
namespace zephrakon::client {

struct NginxState {
    std::optional<std::string> error;
    bool running = false;
    bool tls = false;
    bool https_off = false;
    std::int64_t https_port = 443;  // 443 also when the member is missing or negative
};

struct WebNotes {
    std::optional<std::string> error;  // the web front's own problem
    NginxState nginx;
};

// `nginx` is the "nginx" object of a web reply.
[[nodiscard]] NginxState read_nginx_state(const nlohmann::json& nginx);
// A web.status (or web.reload) result; a missing "nginx" reads as an empty one.
[[nodiscard]] WebNotes read_web_notes(const nlohmann::json& result);
// A web.reload result's nginx state; none when the result has no "nginx" object.
[[nodiscard]] std::optional<NginxState> read_reloaded_nginx(const nlohmann::json& result);

struct CertificateAuthority {
    std::string der_base64;  // the certificate, DER in base64
    std::string common_name;
};

// `ca` is the "ca" object of a certificates reply.
[[nodiscard]] CertificateAuthority read_certificate_authority(const nlohmann::json& ca);
// The reply's authority; none when the result has no "ca" object.
[[nodiscard]] std::optional<CertificateAuthority> read_certificate_reply(const nlohmann::json& result);

}  // namespace zephrakon::client
