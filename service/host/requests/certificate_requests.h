#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

namespace zephrakon::service {

struct Service;

// The answers describe the authority as service/host/requests/ca_answers.h does.

// certs.status: {"ca": the description, or null without an authority}; `ca_damaged` for one that
// can't be read.
[[nodiscard]] std::optional<base::Refusal> certs_status_request(Service& service, const nlohmann::json& params,
                                                                nlohmann::json& result);
// certs.ensure_ca: {"ca": the description of the authority, made first when there is none}.
[[nodiscard]] std::optional<base::Refusal> certs_ensure_ca_request(Service& service, const nlohmann::json& params,
                                                                   nlohmann::json& result);
// certs.remove: the empty object once the authority's files are gone; the web front reloads after.
[[nodiscard]] std::optional<base::Refusal> certs_remove_request(Service& service, const nlohmann::json& params,
                                                                nlohmann::json& result);

}  // namespace zephrakon::service
