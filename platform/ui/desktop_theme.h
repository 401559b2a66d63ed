#pragma once

namespace zephrakon::platform {

// Whether the desktop asks apps for a dark look: the settings portal's
// org.freedesktop.appearance color-scheme (1 dark) when a session bus answers, else GTK's own
// prefer-dark setting or a theme name ending in "-dark"; false on any failure.
[[nodiscard]] bool desktop_prefers_dark();

}  // namespace zephrakon::platform
