#pragma once

#include "base/result/result.h"
#include "window/update/update_arguments.h"

// "Update now": the window program stages a copy of itself and starts it as the update run; the
// caller then closes its window, which the run waits for.
namespace zephrakon::window {

// Refused when the copy can't be staged or started, or the package isn't a .zpk path.
[[nodiscard]] base::Result<void> start_update_run(const ApplyUpdateArgs& args);

}  // namespace zephrakon::window
