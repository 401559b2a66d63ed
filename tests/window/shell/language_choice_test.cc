/*
 * Checks how the window's language and theme are settled from a stored choice, an override text
 * and what the desktop reports. The pure functions are tested with tables; one test sets
 * environment variables to follow the whole path from locale names through language tags to the
 * final language. Stored choices come first, then a non-empty override, then the desktop's list or
 * default.
 */
#include "window/shell/language_choice.h"

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "window/shell/window_settings.h"

namespace zephrakon::window {
namespace {

using Tags = std::vector<std::string>;

TEST(LanguageChoice, ChooseLanguage)
{
    // The sources are tried in the order of the fields: stored choice, override, desktop tags,
    // then English. An override that is set but unknown ends the search with English, while an
    // empty one counts as not set. Among the tags, those that name no supported language are
    // passed over, so "fr-FR", "ar-SA" gives Arabic.
    const struct {
        const char* name;
        LanguageChoice stored;
        std::optional<std::string> override_text;
        Tags tags;
        UiLanguage expected;
    } rows[] = {
        {"stored Arabic wins over the override", LanguageChoice::arabic, "ckb", {}, UiLanguage::arabic},
        {"stored English wins over the desktop", LanguageChoice::english, std::nullopt, {"ar-SA"}, UiLanguage::english},
        {"stored Central Kurdish", LanguageChoice::central_kurdish, std::nullopt, {}, UiLanguage::central_kurdish},
        {"an unknown override gives English over the desktop",
         LanguageChoice::system,
         "fr",
         {"ar-SA"},
         UiLanguage::english},
        {"an empty override leaves it to the desktop", LanguageChoice::system, "", {"ar-SA"}, UiLanguage::arabic},
        {"first desktop tag that names a language",
         LanguageChoice::system,
         std::nullopt,
         {"fr-FR", "ar-SA"},
         UiLanguage::arabic},
        {"latin Kurdish is passed over",
         LanguageChoice::system,
         std::nullopt,
         {"ku-Latn-TR", "en-US"},
         UiLanguage::english},
        {"ckb-Latn is passed over", LanguageChoice::system, std::nullopt, {"ckb-Latn-IQ", "ar"}, UiLanguage::arabic},
        {"ckb-IR", LanguageChoice::system, std::nullopt, {"ckb-IR"}, UiLanguage::central_kurdish},
        {"ku-Arab-IQ", LanguageChoice::system, std::nullopt, {"ku-Arab-IQ"}, UiLanguage::central_kurdish},
        {"underscore tag", LanguageChoice::system, std::nullopt, {"ar_SA"}, UiLanguage::arabic},
        {"empty list", LanguageChoice::system, std::nullopt, {}, UiLanguage::english},
        {"stored value out of range follows the system",
         static_cast<LanguageChoice>(9),
         std::nullopt,
         {"ar"},
         UiLanguage::arabic},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(choose_language(row.stored, row.override_text, row.tags), row.expected);
    }
}

TEST(LanguageChoice, OverrideTexts)
{
    // Case does not matter, either separator works and an encoding suffix is ignored. The language
    // part must match as a whole, so "kurdish" is not taken for "ku", and a Latin script turns
    // both Kurdish codes away.
    const struct {
        const char* text;
        UiLanguage expected;
    } rows[] = {
        {"AR", UiLanguage::arabic},        {"ckb_IQ", UiLanguage::central_kurdish}, {"ku", UiLanguage::central_kurdish},
        {"en.UTF-8", UiLanguage::english}, {"ku-Latn", UiLanguage::english},        {"ckb-Latn", UiLanguage::english},
        {"kurdish", UiLanguage::english},  {"ar_EG.UTF-8", UiLanguage::arabic},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(language_from_text(std::string(row.text)), row.expected);
    }
    // Missing text gives English here, but the tag parser answers with no value, which is what
    // lets a search move on to the next tag.
    EXPECT_EQ(language_from_text(std::nullopt), UiLanguage::english);
    EXPECT_EQ(parse_language_tag(""), std::nullopt);
    EXPECT_EQ(parse_language_tag("ku-Latn"), std::nullopt);
}

TEST(LanguageChoice, LocaleNamesBecomeTags)
{
    // The encoding is cut off and the separator becomes a hyphen. A "@latin" modifier turns into a
    // script placed before the region, while "@euro" is dropped. "ku_TR" gains the Latin script,
    // so it is not mistaken for Central Kurdish later on. "C", "POSIX" and an empty name stand for
    // no language at all.
    const struct {
        const char* locale;
        std::optional<std::string> expected;
    } rows[] = {
        {"ar_SA.UTF-8", "ar-SA"},      {"ckb_IQ.UTF-8", "ckb-IQ"},
        {"ku_TR.UTF-8", "ku-Latn-TR"}, {"sr_RS@latin", "sr-Latn-RS"},
        {"en_GB.UTF-8@euro", "en-GB"}, {"de", "de"},
        {"C", std::nullopt},           {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},       {"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(locale_language_tag(row.locale), row.expected);
    }
}

TEST(LanguageChoice, DesktopLanguagesFromTheEnvironment)
{
    test::EnvironmentGuard environment;
    // LANGUAGE is a colon-separated list whose empty entry is skipped. LC_MESSAGES is set but
    // empty, so it does not hide LANG, whose language is added after the list.
    environment.set("LANGUAGE", "fr_FR:ku_TR::ar");
    environment.unset("LC_ALL");
    environment.set("LC_MESSAGES", "");
    environment.set("LANG", "ckb_IQ.UTF-8");
    EXPECT_EQ(desktop_ui_languages(), (Tags{"fr-FR", "ku-Latn-TR", "ar", "ckb-IQ"}));

    // Unset first, so that a value from the surrounding environment cannot decide the result. The
    // tags fr-FR and ku-Latn-TR name no supported language, which leaves Arabic as the first
    // match.
    environment.unset("ZEPHRAKON_LANG");
    WindowSettings settings;
    EXPECT_EQ(ui_language(settings), UiLanguage::arabic);
    environment.set("ZEPHRAKON_LANG", "ckb");
    EXPECT_EQ(ui_language(settings), UiLanguage::central_kurdish);
    // The override is still "ckb" here, so English shows that the stored choice outranks it.
    settings.language = LanguageChoice::english;
    EXPECT_EQ(ui_language(settings), UiLanguage::english);

    // LANGUAGE has to go as well, or its entries would still fill the list.
    environment.unset("LANGUAGE");
    environment.set("LANG", "C.UTF-8");
    EXPECT_TRUE(desktop_ui_languages().empty());
}

TEST(LanguageChoice, NativeNamesAndThemes)
{
    EXPECT_EQ(language_native_name(UiLanguage::english), "English");
    EXPECT_EQ(language_native_name(UiLanguage::arabic), "العربية");
    EXPECT_EQ(language_native_name(UiLanguage::central_kurdish), "کوردی");
    // A value outside the known languages falls back to the English name.
    EXPECT_EQ(language_native_name(static_cast<UiLanguage>(3)), "English");

    const struct {
        const char* name;
        ThemeChoice stored;
        std::optional<std::string> override_text;
        bool default_dark;
        bool expected;
    } rows[] = {
        {"light wins", ThemeChoice::light, "dark", true, false},
        {"dark wins", ThemeChoice::dark, "light", false, true},
        {"system without override", ThemeChoice::system, std::nullopt, true, true},
        {"system, override dark", ThemeChoice::system, "dark", false, true},
        {"override is exact", ThemeChoice::system, "Dark", true, false},
        {"empty override leaves the default", ThemeChoice::system, "", true, true},
    };
    // Any non-empty override decides for a system choice, and only the exact text "dark" means
    // dark: "Dark" gives light even where the default is dark.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(theme_from_choice(row.stored, row.override_text, row.default_dark), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::window
