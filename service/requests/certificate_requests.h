#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/protocol/request.h"
#include "service/web/certs/certificate_service.h"

namespace zephrakon::service {
using namespace core;

struct Service;

// The authority as the certs.* answers describe it: common_name, fingerprint, not_after,
// expires_soon (less than 30 days left, or past), path, der (Base64) and trusted ("yes"/"no").
[[nodiscard]] nlohmann::json ca_description(const CaRecord& ca, CertificateService& certificates);

// certs.status, certs.ensure_ca and certs.remove.
[[nodiscard]] std::string certs_request(Service& service, const protocol::Request& request);

// The authority's description with "viewer" (its ca.crt), {"error": ...} for a damaged one, or
// null; what the web settings answers carry as "ca".
[[nodiscard]] nlohmann::json certs_status(Service& service);

}  // namespace zephrakon::service
