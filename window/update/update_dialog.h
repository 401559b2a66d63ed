#pragma once

#include "window/shell/ui_language.h"
#include "window/update/update_arguments.h"

// The update run's whole life: a small dialog with the four steps and the progress while the
// installer thread works, then the new program started (exit code 0), or the reason it didn't
// finish with Close, which opens the installed program again (exit code 1).
namespace zephrakon::window {

[[nodiscard]] int apply_update_phase(UiLanguage language, const ApplyUpdateArgs& args);

}  // namespace zephrakon::window
