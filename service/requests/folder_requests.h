#pragma once

#include <string>

#include "core/protocol/request.h"

// The folder requests of the settings window: where new projects go.
namespace zephrakon::service {
using namespace core;

struct Service;

// folders.get: the projects-folder description with data_dir, the data folder's size (data_bytes,
// and data_complete false when the walk ran out of time) and installing.
[[nodiscard]] std::string folders_get_request(Service& service, const protocol::Request& request);
// folders.set {"projects_dir": folder text or null}: the description after the change.
[[nodiscard]] std::string folders_set_request(Service& service, const protocol::Request& request);

}  // namespace zephrakon::service
