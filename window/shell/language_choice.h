#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/shell/ui_language.h"

// Which language and theme are in force: the stored choice first, then the environment, then the
// desktop's preferred languages, then English. Only Central Kurdish in Arabic script is offered:
// a Kurdish tag that asks for Latin script is refused rather than shown in the wrong script.
namespace zephrakon::window {

struct WindowSettings;

// window.json's numbering: 0 follow the system, 1 English, 2 Arabic, 3 Central Kurdish.
enum class LanguageChoice : std::uint8_t { system = 0, english = 1, arabic = 2, central_kurdish = 3 };

// window.json's numbering: 0 follow the system, 1 light, 2 dark.
enum class ThemeChoice : std::uint8_t { system = 0, light = 1, dark = 2 };

// choose_language of the stored choice, ZEPHRAKON_LANG and, only when the choice is to follow the
// system, desktop_ui_languages.
[[nodiscard]] UiLanguage ui_language(const WindowSettings& settings);

// A stored English, Arabic or Central Kurdish wins; else a non-empty override decides alone
// (language_from_text); else the first desktop tag that names a language; else English.
[[nodiscard]] UiLanguage choose_language(LanguageChoice stored, const std::optional<std::string>& override_text,
                                         const std::vector<std::string>& desktop_tags);

// The user's preferred languages as tags of the ar-SA kind, in order: LANGUAGE's list, then the
// first set of LC_ALL, LC_MESSAGES and LANG (see locale_language_tag). Empty when none is set.
[[nodiscard]] std::vector<std::string> desktop_ui_languages();

// A POSIX locale name as a language tag: the codeset (".UTF-8") dropped, "_" as "-", "@latin" as
// "-Latn", and glibc's ku_TR (Kurmanji, written in Latin letters) as "ku-Latn-TR". "C", "POSIX"
// and the empty name give nothing.
[[nodiscard]] std::optional<std::string> locale_language_tag(std::string_view locale);

// English for no text; else parse_language_tag, English when that gives nothing.
[[nodiscard]] UiLanguage language_from_text(const std::optional<std::string>& text);

// A tag from the environment or the command line ("-", "_" or "." ends the language part).
[[nodiscard]] std::optional<UiLanguage> parse_language_tag(std::string_view text);

// A tag of the desktop's list ("_" read as "-").
[[nodiscard]] std::optional<UiLanguage> language_of_desktop_tag(std::string_view tag);

// "العربية", "کوردی", or "English" for any other value: each language in its own script.
[[nodiscard]] std::string_view language_native_name(UiLanguage language);

// Light or dark (true): a stored light or dark wins; else a non-empty override decides (exactly
// "dark" is dark); else `default_dark`.
[[nodiscard]] bool theme_from_choice(ThemeChoice stored, const std::optional<std::string>& override_text,
                                     bool default_dark);

}  // namespace zephrakon::window
