/*
 * Describes the certificate authority for the service's answers: ca_description adds expiry and
 * trust to a record, and ca_status loads that record first and adds the viewer file.
 */
#include "service/web/certs/ca_description.h"

namespace zephrakon::service {
using namespace core;

namespace {

// 30 days of 86,400 seconds. Exactly 30 days left isn't soon yet; a past date gives a negative
// difference and counts as soon.
constexpr std::int64_t ExpiresSoonSeconds = 2592000;

}  // namespace

CaDescription ca_description(const CaRecord& ca, CertificateService& certificates)
{
    CaDescription description;
    description.ca = ca;
    description.expires_soon = ca.not_after - certificates.now() < ExpiresSoonSeconds;
    description.trusted = certificates.ca_is_trusted(ca.der) == TrustState::trusted;
    return description;
}

base::Result<std::optional<CaDescription>> ca_status(CertificateService* certificates)
{
    if (certificates == nullptr)
        return std::optional<CaDescription>();
    ZEPH_TRY(const std::optional<CaRecord> ca, certificates->load_ca());
    if (!ca)
        return std::optional<CaDescription>();
    CaDescription description = ca_description(*ca, *certificates);
    // A failed write only leaves `viewer` empty.
    if (const base::Result<std::filesystem::path> viewer = certificates->write_ca_crt())
        description.viewer = *viewer;
    return std::optional<CaDescription>(std::move(description));
}

}  // namespace zephrakon::service
