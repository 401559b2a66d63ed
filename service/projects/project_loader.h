#pragma once

#include "core/projects/project_settings.h"
#include "core/settings/app_config.h"

// Turns a registered project into its checked settings, every problem worded to stand alone.
namespace zephrakon::service {

// Checks that the project's folder is there, reads its zephrakon.json (a missing file gives the
// defaults), rewords every error with an empty key and drops the settings when the served root
// leads out of the folder through a link. Never fails as a call. Reads the disk only.
[[nodiscard]] core::ConfigResult load_project_folder(const core::Project& project);

}  // namespace zephrakon::service
