#include "window/shell/theme.h"

#include <cstdlib>

#include "platform/ui/desktop_theme.h"

namespace zephrakon::ui {

bool theme_is_dark(std::uint8_t choice, const std::optional<std::string>& theme_variable,
                   const std::function<bool()>& desktop_prefers_dark)
{
    if (choice != 0) {
        return choice == 2;
    }
    if (theme_variable && !theme_variable->empty()) {
        return *theme_variable == "dark";
    }
    return desktop_prefers_dark();
}

bool theme_is_dark(std::uint8_t choice)
{
    const char* variable = std::getenv("ZEPHRAKON_THEME");
    return theme_is_dark(choice, variable != nullptr ? std::optional<std::string>(variable) : std::nullopt,
                         [] { return platform::desktop_prefers_dark(); });
}

}  // namespace zephrakon::ui
