#pragma once

#include <cstdint>
#include <string_view>

// The language in force in the window program, and the facts every page asks of it.
namespace zephrakon::window {

// One byte: 0 English, 1 Arabic, 2 Central Kurdish (Sorani, Arabic script). Lookups read every
// other value as English. The stored choice in window.json uses another numbering (see
// language_choice.h).
enum class UiLanguage : std::uint8_t { english = 0, arabic = 1, central_kurdish = 2 };

// True for every value but English: the layout, the drawing and the argument marks go right to left.
[[nodiscard]] constexpr bool is_rtl(UiLanguage language)
{
    return language != UiLanguage::english;
}

// What goes between two items of a list: "، " (Arabic comma) right to left, else ", ".
[[nodiscard]] constexpr std::string_view list_separator(UiLanguage language)
{
    return is_rtl(language) ? "\u060C " : ", ";
}

// "ar", "ku" or "en" (for any other value): what the window program passes on as a language.
[[nodiscard]] constexpr std::string_view language_code(UiLanguage language)
{
    switch (language) {
    case UiLanguage::arabic:
        return "ar";
    case UiLanguage::central_kurdish:
        return "ku";
    default:
        return "en";
    }
}

}  // namespace zephrakon::window
