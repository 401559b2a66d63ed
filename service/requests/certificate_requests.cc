#include "service/requests/certificate_requests.h"

#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/certificate_keys.h"
#include "core/protocol/certificate_request_keys.h"
#include "core/protocol/reply.h"
#include "service/requests/no_data_folder.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol;

constexpr std::int64_t kExpiresSoonSeconds = 2592000;

}  // namespace

nlohmann::json ca_description(const CaRecord& ca, CertificateService& certificates)
{
    const bool trusted = certificates.ca_is_trusted(ca.der) == TrustState::trusted;
    return {
        {keys::CommonNameKey, ca.common_name},
        {keys::FingerprintKey, ca.fingerprint},
        {keys::NotAfterKey, ca.not_after},
        {keys::ExpiresSoonKey, ca.not_after - certificates.now() < kExpiresSoonSeconds},
        {keys::CaPathKey, path_to_utf8(ca.path)},
        {keys::DerKey, base64_encode(std::span<const std::uint8_t>(ca.der))},
        {keys::TrustedKey, trusted ? "yes" : "no"},
    };
}

std::string certs_request(Service& service, const protocol::Request& request)
{
    if (!service.certificates)
        return no_data_folder_reply(request, kKeepsCertificates);
    CertificateService& certificates = *service.certificates;
    std::string error;
    if (request.method == "certs.status") {
        const std::optional<CaRecord> ca = certificates.load_ca(error);
        if (!ca && !error.empty())
            return protocol::error_reply(request.id, keys::kCaDamagedCode, error);
        nlohmann::json result = {{keys::CaDescriptionKey, nullptr}};
        if (ca)
            result[keys::CaDescriptionKey] = ca_description(*ca, certificates);
        return protocol::result_reply(request.id, result);
    }
    if (request.method == "certs.ensure_ca") {
        const std::optional<CaRecord> ca = certificates.ensure_ca(error);
        if (!ca)
            return protocol::error_reply(request.id, keys::kCaFailedCode, error);
        return protocol::result_reply(request.id, {{keys::CaDescriptionKey, ca_description(*ca, certificates)}});
    }
    if (!certificates.remove_ca_files(error))
        return protocol::error_reply(request.id, keys::kRemoveFailedCode, error);
    if (service.web)
        (void)service.web->reload();
    return protocol::result_reply(request.id, nlohmann::json::object());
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
        return {{keys::CaErrorKey, error}};
    }
    nlohmann::json description = ca_description(*ca, *service.certificates);
    std::string viewer_error;
    if (const std::optional<std::filesystem::path> viewer = service.certificates->write_ca_crt(viewer_error)) {
        description[keys::ViewerKey] = path_to_utf8(*viewer);
    }
    return description;
}

}  // namespace zephrakon::service
