#pragma once

namespace zephrakon::platform {

// Whether the desktop asks apps for a dark look: GTK_THEME when set (its ":dark" variant or a name
// ending in "-dark" is dark, any other theme light, as GTK draws it); else the settings portal's
// org.freedesktop.appearance color-scheme (1 dark) when a session bus answers, else GTK's own
// prefer-dark setting or a theme name ending in "-dark"; false on any failure.
[[nodiscard]] bool desktop_prefers_dark();

}  // namespace zephrakon::platform
