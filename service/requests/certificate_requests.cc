#include "service/requests/certificate_requests.h"

#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/certificate_codes.h"
#include "core/protocol/keys.h"
#include "service/requests/refusals.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

constexpr std::int64_t kExpiresSoonSeconds = 2592000;

}  // namespace

nlohmann::json ca_description(const CaRecord& ca, CertificateService& certificates)
{
    const bool trusted = certificates.ca_is_trusted(ca.der) == TrustState::trusted;
    return {
        {keys::CommonName, ca.common_name},
        {keys::Fingerprint, ca.fingerprint},
        {keys::NotAfter, ca.not_after},
        {keys::ExpiresSoon, ca.not_after - certificates.now() < kExpiresSoonSeconds},
        {keys::Path, path_to_utf8(ca.path)},
        {keys::Der, base64_encode(std::span<const std::uint8_t>(ca.der))},
        {keys::Trusted, trusted ? "yes" : "no"},
    };
}

std::optional<ServiceRefusal> certs_status_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    if (!service.certificates)
        return no_data_folder(kKeepsCertificates);
    std::string error;
    const std::optional<CaRecord> ca = service.certificates->load_ca(error);
    if (!ca && !error.empty())
        return refused(protocol::kCaDamagedCode, error);
    result[keys::Ca] = ca ? ca_description(*ca, *service.certificates) : nlohmann::json();
    return std::nullopt;
}

std::optional<ServiceRefusal> certs_ensure_ca_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    if (!service.certificates)
        return no_data_folder(kKeepsCertificates);
    std::string error;
    const std::optional<CaRecord> ca = service.certificates->ensure_ca(error);
    if (!ca)
        return refused(protocol::kCaFailedCode, error);
    result[keys::Ca] = ca_description(*ca, *service.certificates);
    return std::nullopt;
}

std::optional<ServiceRefusal> certs_remove_request(Service& service, const nlohmann::json&, nlohmann::json&)
{
    if (!service.certificates)
        return no_data_folder(kKeepsCertificates);
    std::string error;
    if (!service.certificates->remove_ca_files(error))
        return refused(protocol::kRemoveFailedCode, error);
    if (service.web)
        (void)service.web->reload();
    return std::nullopt;
}

nlohmann::json certs_status(Service& service)
{
    if (!service.certificates)
        return nullptr;
    std::string error;
    const std::optional<CaRecord> ca = service.certificates->load_ca(error);
    if (!ca) {
        if (error.empty())
            return nullptr;
        return {{keys::Error, error}};
    }
    nlohmann::json description = ca_description(*ca, *service.certificates);
    std::string viewer_error;
    if (const std::optional<std::filesystem::path> viewer = service.certificates->write_ca_crt(viewer_error)) {
        description[keys::Viewer] = path_to_utf8(*viewer);
    }
    return description;
}

}  // namespace zephrakon::service
