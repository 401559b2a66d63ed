#pragma once

#include <nlohmann/json.hpp>

#include "service/web/certs/certificate_service.h"

// The authority as the service's answers describe it: the certs.* requests and the web settings.
namespace zephrakon::service {
using namespace core;

// common_name, fingerprint, not_after, expires_soon (less than 30 days left, or past), path, der
// (Base64) and trusted ("yes"/"no").
[[nodiscard]] nlohmann::json ca_description(const CaRecord& ca, CertificateService& certificates);

// The description with "viewer" (its ca.crt, when that could be written), {"error": ...} for an
// authority that can't be read, or null when there is none (or no certificate service).
[[nodiscard]] nlohmann::json ca_status(CertificateService* certificates);

}  // namespace zephrakon::service
