#pragma once

#include "base/result/result.h"
#include "window/uninstall/removal_notes.h"

// The window program's last step of a removal: it stages a copy of itself, writes the notes beside
// the copy and starts it as the removal run; then it quits, which the run waits for.
namespace zephrakon::window {

// Refused when the copy can't be staged, the notes can't be written or the copy can't start;
// nothing was removed then.
[[nodiscard]] base::Result<void> start_removal_run(const RemovalNotes& notes);

}  // namespace zephrakon::window
