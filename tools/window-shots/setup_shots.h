#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"
#include "platform/ui/ui_loop.h"

namespace zephrakon::setup {

// The setup library's windows: the setup wizard's pages (licence, update check, progress, finish,
// error) and the uninstall window's (choices, steps, removed, message), in English, Arabic and
// Central Kurdish, light and dark: `setup-<page>-<theme>-<language>.png` and
// `setup-uninstall-<page>-<theme>-<language>.png`. Needs a display.
void setup_shots(platform::UiLoop& loop,
                 const std::function<void(const platform::ImageSurface&, const std::string&)>& save);

}  // namespace zephrakon::setup
