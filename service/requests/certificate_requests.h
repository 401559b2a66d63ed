#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "core/service_refusal.h"
#include "service/web/certs/certificate_service.h"

namespace zephrakon::service {
using namespace core;

struct Service;

// The authority as the certs.* answers describe it: common_name, fingerprint, not_after,
// expires_soon (less than 30 days left, or past), path, der (Base64) and trusted ("yes"/"no").
[[nodiscard]] nlohmann::json ca_description(const CaRecord& ca, CertificateService& certificates);

// certs.status: {"ca": the description, or null without an authority}; `ca_damaged` for one that
// can't be read.
[[nodiscard]] std::optional<ServiceRefusal> certs_status_request(Service& service, const nlohmann::json& params,
                                                                 nlohmann::json& result);
// certs.ensure_ca: {"ca": the description of the authority, made first when there is none}.
[[nodiscard]] std::optional<ServiceRefusal> certs_ensure_ca_request(Service& service, const nlohmann::json& params,
                                                                    nlohmann::json& result);
// certs.remove: the empty object once the authority's files are gone; the web front reloads after.
[[nodiscard]] std::optional<ServiceRefusal> certs_remove_request(Service& service, const nlohmann::json& params,
                                                                 nlohmann::json& result);

// The authority's description with "viewer" (its ca.crt), {"error": ...} for a damaged one, or
// null; what the web settings answers carry as "ca".
[[nodiscard]] nlohmann::json certs_status(Service& service);

}  // namespace zephrakon::service
