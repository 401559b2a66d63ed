#pragma once

#include "first_run_shots.h"

namespace zephrakon::window {

// The settings window's pages with sample data, in English, Arabic and Central Kurdish, light and
// dark; each passed to `save` with its name, and in the light theme each page's element tree as
// text to `save_tree`. Needs a display.
void settings_shots(const ShotSaver& save,
                    const std::function<void(const std::string& text, const std::string& name)>& save_tree);

}  // namespace zephrakon::window
