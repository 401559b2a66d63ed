#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"

namespace zephrakon::window {

// The uninstall screens: the choices, the steps under way and a finished page, in English, Arabic
// and Central Kurdish (dialogs keep the light face in both themes), each passed to `save` with its file name. Needs a
// display.
void uninstall_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save);

}  // namespace zephrakon::window
