#pragma once

#include "client/requests.h"

// The web settings changes that switch HTTPS on or off: for the projects, or for the shared sites.
namespace zephrakon::client::requests {

[[nodiscard]] Request https_change(bool on);
[[nodiscard]] Request shared_https_change(bool on);

}  // namespace zephrakon::client::requests
