#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// updates.status, updates.check and updates.cancel over the update service. Without a data
// folder (no update service) each answers `no_data_folder`.
namespace zephrakon::service {

struct Service;
struct UpdateStatus;

// The status object of updates.status and updates.check.
[[nodiscard]] nlohmann::json update_status_json(const UpdateStatus& status);

// The update service's status object.
[[nodiscard]] std::optional<base::Refusal> updates_status_request(Service& service, const nlohmann::json& params,
                                                                  nlohmann::json& result);
// Asks for a check now and answers the status right after; `updates_unavailable` when no check
// can be asked for.
[[nodiscard]] std::optional<base::Refusal> updates_check_request(Service& service, const nlohmann::json& params,
                                                                 nlohmann::json& result);
// {"cancelled": <whether a package download was under way and was told to stop>}.
[[nodiscard]] std::optional<base::Refusal> updates_cancel_request(Service& service, const nlohmann::json& params,
                                                                  nlohmann::json& result);

}  // namespace zephrakon::service
