#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"
#include "platform/ui/modal_dialog.h"

namespace zephrakon::window {

// The rename and remove questions as the project pages word them, the backup, restore and
// new-project-from-backup questions and the job progress dialog, in English, Arabic and Central
// Kurdish, each passed to `save` with its file name. Needs a display.
// Shows a dialog with `proc` as its procedure, waits for its first paint, passes the picture to
// `save` under `name` and closes it.
void dialog_shot(const std::function<void(const platform::ImageSurface&, const std::string&)>& save,
                 const platform::DialogTemplate& dialog,
                 const std::function<void(platform::DialogHost&, std::uint32_t, std::uint64_t)>& proc,
                 const std::string& name);

void project_dialog_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save);

}  // namespace zephrakon::window
