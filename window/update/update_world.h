#pragma once

#include <string>

#include "base/result/result.h"
#include "window/update/update_install.h"

// The update run's world as the program sees it: the service of the instance, the instance's
// window lock, and the installed product's folder.
namespace zephrakon::window {

// Refused when no folder for the locks or the staging can be found.
[[nodiscard]] base::Result<UpdateWorld> system_update_world(const std::string& instance);

}  // namespace zephrakon::window
