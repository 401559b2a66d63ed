#pragma once

#include <string>

#include "window/shell/ui_language.h"

// The two texts of one language choice of the first-run page, drawn by its painter and read out
// by its elements. Pure; UI thread.
namespace zephrakon::window {

struct LanguageChoiceText {
    std::string name;
    std::string help;  // may be empty
};

// Choice 0 "Same as the system" with "{0} now" of `system_language`, 1 to 3 the languages' own
// names (Central Kurdish with "Sorani"); any other choice two empty texts.
[[nodiscard]] LanguageChoiceText language_choice_text(int choice, UiLanguage system_language, UiLanguage language);

}  // namespace zephrakon::window
