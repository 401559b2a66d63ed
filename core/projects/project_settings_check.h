#pragma once

#include <string_view>

#include "core/projects/project_settings.h"

// The one parser of zephrakon.json's members. Project loading, tool resolution, the file edits and
// the shared sites' and templates' settings all go through it.
namespace zephrakon::core {

// Checks a zephrakon.json text and lists every problem with a message a user can act on. Never
// fails as a whole: the result holds settings exactly when it holds no error; warnings (unknown
// members, opcache, repeats) leave the settings in place. Pure; safe on any thread.
[[nodiscard]] ConfigResult check_project_settings(std::string_view text);

}  // namespace zephrakon::core
