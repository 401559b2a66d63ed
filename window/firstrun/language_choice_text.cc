#include "window/firstrun/language_choice_text.h"

#include "window/shell/language_choice.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

LanguageChoiceText language_choice_text(int choice, UiLanguage system_language, UiLanguage language)
{
    switch (choice) {
    case 0: {
        std::string_view arguments[] = {language_native_name(system_language)};
        return {std::string(ui_text(language, UiTextId::same_as_system)),
                fill_template(ui_text(language, UiTextId::first_run_now), ArgumentMarks::none, arguments)};
    }
    case 1:
        return {std::string(language_native_name(UiLanguage::english)), {}};
    case 2:
        return {std::string(language_native_name(UiLanguage::arabic)), {}};
    case 3:
        return {std::string(language_native_name(UiLanguage::central_kurdish)),
                std::string(ui_text(language, UiTextId::sorani))};
    default:
        return {};
    }
}

}  // namespace zephrakon::window
