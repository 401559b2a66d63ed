#pragma once

#include <utility>

#include "window/shell/ui_language.h"

// The looks every window is shot in: light and dark, in each of the three languages. A shot's file
// name ends with the look's name ("light-ar"); Central Kurdish is "ku" in every file name.
namespace zephrakon::window {

struct Look {
    const char* name;
    bool dark;
    UiLanguage language;
};

inline constexpr Look ShotLooks[] = {
    {"light-en", false, UiLanguage::english},         {"dark-en", true, UiLanguage::english},
    {"light-ar", false, UiLanguage::arabic},          {"dark-ar", true, UiLanguage::arabic},
    {"light-ku", false, UiLanguage::central_kurdish}, {"dark-ku", true, UiLanguage::central_kurdish}};

inline constexpr std::pair<UiLanguage, const char*> ShotLanguages[] = {
    {UiLanguage::english, "en"}, {UiLanguage::arabic, "ar"}, {UiLanguage::central_kurdish, "ku"}};

}  // namespace zephrakon::window
