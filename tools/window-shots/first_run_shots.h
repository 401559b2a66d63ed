#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"

namespace zephrakon::window {

using ShotSaver = std::function<void(const platform::ImageSurface&, const std::string&)>;
// Takes a shot's element tree as text and the shot's name.
using TreeSaver = std::function<void(const std::string& text, const std::string& name)>;

// The first-run page at each of its steps and states, and the update bar downloading and ready,
// in English, Arabic and Central Kurdish, light and dark; each passed to `save` with its name, and
// in the light theme each page's element tree as text to `save_tree`.
void first_run_shots(const ShotSaver& save, const TreeSaver& save_tree);

}  // namespace zephrakon::window
