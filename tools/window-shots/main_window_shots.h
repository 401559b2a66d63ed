#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"

namespace zephrakon::window {

// The main window painted from a fixture snapshot (light, dark and Arabic), each passed to `save`
// with its file name.
void main_window_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save);

}  // namespace zephrakon::window
