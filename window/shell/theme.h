#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zephrakon::window {

// The theme the window paints in, first rule that applies: a choice of 1 (light) or 2 (dark);
// other non-zero choices light; then ZEPHRAKON_THEME when set and not empty ("dark" exactly is
// dark, any other value light, and the desktop isn't asked); then the desktop's own preference.
// `choice` is the theme of the window settings (0 follows the desktop).
[[nodiscard]] bool theme_is_dark(std::uint8_t choice, const std::optional<std::string>& theme_variable,
                                 const std::function<bool()>& desktop_prefers_dark);

// The same with ZEPHRAKON_THEME read from the environment and the desktop asked through the
// platform's settings portal or GTK's settings.
[[nodiscard]] bool theme_is_dark(std::uint8_t choice);

}  // namespace zephrakon::window
