#pragma once

#include <optional>
#include <string>

#include "window/update/update_install.h"

// The update run's world as the program sees it: the service of the instance, the instance's
// window lock, and the installed product's folder.
namespace zephrakon::window {

// None with `error` when no folder for the locks or the staging can be found.
[[nodiscard]] std::optional<UpdateWorld> system_update_world(const std::string& instance, std::string& error);

}  // namespace zephrakon::window
