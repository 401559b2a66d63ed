#pragma once

#include <filesystem>
#include <optional>

#include "base/result/result.h"
#include "service/web/certs/certificate_service.h"

// The authority as the service's answers describe it: the certs.* requests and the web settings.
namespace zephrakon::service {

struct CaDescription {
    CaRecord ca;
    bool expires_soon = false;  // less than 30 days left, or past
    bool trusted = false;       // the system's trust store holds it
    // Its ca.crt for a viewer: only in the status, and only when that could be written.
    std::optional<std::filesystem::path> viewer;
};

[[nodiscard]] CaDescription ca_description(const CaRecord& ca, CertificateService& certificates);

// The description with its viewer; none when there is no authority (or no certificate service);
// refused with why an authority can't be read.
[[nodiscard]] base::Result<std::optional<CaDescription>> ca_status(CertificateService* certificates);

}  // namespace zephrakon::service
