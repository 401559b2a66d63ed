/*
 * Decides between dark and light from the stored choice, then the environment variable, then the
 * desktop. The shorter overload supplies the real environment and desktop query to the longer one,
 * which takes both as arguments.
 */
#include "window/shell/theme.h"

#include <cstdlib>

#include "platform/ui/desktop_theme.h"
#include "window/shell/language_choice.h"

namespace zephrakon::window {

bool theme_is_dark(std::uint8_t choice, const std::optional<std::string>& theme_variable,
                   const std::function<bool()>& desktop_prefers_dark)
{
    // A stored choice decides without the variable; the desktop is asked only when nothing else does.
    if (choice != 0)
        return window::theme_from_choice(static_cast<window::ThemeChoice>(choice), std::nullopt, false);
    // A variable set to an empty text counts as unset.
    if (!theme_variable || theme_variable->empty())
        return desktop_prefers_dark();
    return window::theme_from_choice(window::ThemeChoice::system, theme_variable, false);
}

bool theme_is_dark(std::uint8_t choice)
{
    const char* variable = std::getenv("ZEPHRAKON_THEME");
    // A std::string can't be built from getenv's null, so an unset variable becomes nullopt.
    return theme_is_dark(choice, variable != nullptr ? std::optional<std::string>(variable) : std::nullopt,
                         [] { return platform::desktop_prefers_dark(); });
}

}  // namespace zephrakon::window
