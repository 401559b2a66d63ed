#pragma once

#include "first_run_shots.h"

namespace zephrakon::window {

// The new-project wizard at each step (templates, loading, a failed list, name and folder,
// versions, making, failed, ready) in English, Arabic and Central Kurdish, light and dark; each
// passed to `save` with its name, `wizard-<step>-<theme>-<language>`, and in the light theme each
// step's element tree as text to `save_tree`.
void wizard_shots(const ShotSaver& save, const TreeSaver& save_tree);

}  // namespace zephrakon::window
