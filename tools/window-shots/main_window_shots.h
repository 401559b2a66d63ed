#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"

namespace zephrakon::window {

// The main window painted from a fixture snapshot (light, dark and Arabic), each passed to `save`
// with its file name, and its element tree as text (what a screen reader is given) to `save_tree`
// with the same name.
void main_window_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save,
                       const std::function<void(const std::string&, const std::string&)>& save_tree);

}  // namespace zephrakon::window
