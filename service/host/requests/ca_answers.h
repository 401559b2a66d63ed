#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "service/web/certs/ca_description.h"

// The authority as the certs.* requests and the web settings answer it.
namespace zephrakon::service {

// common_name, fingerprint, not_after, expires_soon, path, der (Base64), trusted ("yes"/"no"),
// and viewer when the description has one.
[[nodiscard]] nlohmann::json ca_json(const CaDescription& description);

// The description, {"error": ...} for an authority that can't be read, or null without one.
[[nodiscard]] nlohmann::json ca_status_json(const base::Result<std::optional<CaDescription>>& status);

}  // namespace zephrakon::service
