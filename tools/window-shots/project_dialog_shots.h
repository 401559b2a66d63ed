#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"

namespace zephrakon::window {

// The rename and remove questions as the project pages word them, the backup, restore and
// new-project-from-backup questions and the job progress dialog, in English, Arabic and Central
// Kurdish, each passed to `save` with its file name. Needs a display.
void project_dialog_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save);

}  // namespace zephrakon::window
