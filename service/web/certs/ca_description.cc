#include "service/web/certs/ca_description.h"

#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"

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

nlohmann::json ca_status(CertificateService* certificates)
{
    if (certificates == nullptr)
        return nullptr;
    const Result<std::optional<CaRecord>> ca = certificates->load_ca();
    if (!ca)
        return {{keys::Error, ca.error()}};
    if (!*ca)
        return nullptr;
    nlohmann::json description = ca_description(**ca, *certificates);
    if (const Result<std::filesystem::path> viewer = certificates->write_ca_crt())
        description[keys::Viewer] = path_to_utf8(*viewer);
    return description;
}

}  // namespace zephrakon::service
