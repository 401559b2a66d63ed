#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"

namespace zephrakon::window {

// The update run's dialog at each of its moments (downloading and checking, installing, a failure
// before the installer had the package, a failure after it with "Open the installer"), in English,
// Arabic and Central Kurdish, each passed to `save` with its file name. Needs a display.
void update_dialog_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save);

}  // namespace zephrakon::window
