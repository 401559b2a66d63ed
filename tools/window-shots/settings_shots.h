#pragma once

#include "first_run_shots.h"

namespace zephrakon::window {

// The settings window's pages (General, Runtimes, Folders, Shared sites) with sample data, in
// English, Arabic and Central Kurdish, light and dark; each passed to `save` with its name. Needs
// a display.
void settings_shots(const ShotSaver& save);

}  // namespace zephrakon::window
