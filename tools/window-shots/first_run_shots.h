#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"

namespace zephrakon::window {

using ShotSaver = std::function<void(const platform::ImageSurface&, const std::string&)>;

// The first-run page at each of its steps and states, and the update bar downloading and ready,
// in English, Arabic and Central Kurdish, light and dark; each passed to `save` with its name.
void first_run_shots(const ShotSaver& save);

}  // namespace zephrakon::window
