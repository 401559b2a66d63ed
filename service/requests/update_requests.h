#pragma once

#include <string>

#include "core/protocol/request.h"

// updates.status, updates.check and updates.cancel over the update service. Without a data
// folder (no update service) each answers `no_data_folder`.
namespace zephrakon::service {
using namespace core;

struct Service;

// The update service's status object.
[[nodiscard]] std::string updates_status_request(Service& service, const protocol::Request& request);
// Asks for a check now and answers the status right after; `updates_unavailable` when no check
// can be asked for.
[[nodiscard]] std::string updates_check_request(Service& service, const protocol::Request& request);
// {"cancelled": <whether a package download was under way and was told to stop>}.
[[nodiscard]] std::string updates_cancel_request(Service& service, const protocol::Request& request);

}  // namespace zephrakon::service
