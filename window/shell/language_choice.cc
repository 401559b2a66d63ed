#include "window/shell/language_choice.h"

#include "core/encodings/ascii_text.h"
#include "core/system/environment_variable.h"
#include "window/shell/window_settings.h"

namespace zephrakon::window {
namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::optional<std::string> first_set_variable(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        std::optional<std::string> value = core::get_env_utf8(name);
        if (value && !value->empty())
            return value;
    }
    return std::nullopt;
}

}  // namespace

UiLanguage ui_language(const WindowSettings& settings)
{
    const std::optional<std::string> override_text = core::get_env_utf8("ZEPHRAKON_LANG");
    const std::vector<std::string> desktop_tags =
        settings.language == LanguageChoice::system ? desktop_ui_languages() : std::vector<std::string>{};
    return choose_language(settings.language, override_text, desktop_tags);
}

UiLanguage choose_language(LanguageChoice stored, const std::optional<std::string>& override_text,
                           const std::vector<std::string>& desktop_tags)
{
    switch (stored) {
    case LanguageChoice::english:
        return UiLanguage::english;
    case LanguageChoice::arabic:
        return UiLanguage::arabic;
    case LanguageChoice::central_kurdish:
        return UiLanguage::central_kurdish;
    default:
        break;
    }
    if (override_text && !override_text->empty())
        return language_from_text(override_text);
    for (const std::string& tag : desktop_tags) {
        if (const std::optional<UiLanguage> language = language_of_desktop_tag(tag))
            return *language;
    }
    return UiLanguage::english;
}

std::vector<std::string> desktop_ui_languages()
{
    std::vector<std::string> tags;
    const auto add = [&](std::string_view locale) {
        if (std::optional<std::string> tag = locale_language_tag(locale))
            tags.push_back(std::move(*tag));
    };
    // LANGUAGE is a colon-separated list of preferences; the locale variables name one locale each.
    if (const std::optional<std::string> list = core::get_env_utf8("LANGUAGE")) {
        for (std::string_view entry : split(*list, ':'))
            add(entry);
    }
    if (const std::optional<std::string> locale = first_set_variable({"LC_ALL", "LC_MESSAGES", "LANG"}))
        add(*locale);
    return tags;
}

std::optional<std::string> locale_language_tag(std::string_view locale)
{
    std::string_view modifier;
    if (const std::size_t at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (const std::size_t dot = locale.find('.'); dot != std::string_view::npos)
        locale = locale.substr(0, dot);
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return std::nullopt;
    std::string tag(locale);
    for (char& c : tag) {
        if (c == '_')
            c = '-';
    }
    const std::string lowered = core::ascii_lower(tag);
    const bool latin = core::ascii_lower(modifier) == "latin" || lowered == "ku-tr";
    if (latin) {
        const std::size_t hyphen = tag.find('-');
        tag.insert(hyphen == std::string::npos ? tag.size() : hyphen, "-Latn");
    }
    return tag;
}

UiLanguage language_from_text(const std::optional<std::string>& text)
{
    if (!text)
        return UiLanguage::english;
    return parse_language_tag(*text).value_or(UiLanguage::english);
}

std::optional<UiLanguage> parse_language_tag(std::string_view text)
{
    const std::string primary = core::ascii_lower(text.substr(0, text.find_first_of("-_.")));
    if (primary == "en")
        return UiLanguage::english;
    if (primary == "ar")
        return UiLanguage::arabic;
    if (primary == "ku" || primary == "ckb") {
        const std::string whole = core::ascii_lower(text);
        if (whole.size() >= 4 && whole.find("latn") != std::string::npos)
            return std::nullopt;
        return UiLanguage::central_kurdish;
    }
    return std::nullopt;
}

std::optional<UiLanguage> language_of_desktop_tag(std::string_view tag)
{
    std::string lowered = core::ascii_lower(tag);
    for (char& c : lowered) {
        if (c == '_')
            c = '-';
    }
    const std::vector<std::string_view> parts = split(lowered, '-');
    const std::string_view primary = parts.front();
    if (primary == "en")
        return UiLanguage::english;
    if (primary == "ar")
        return UiLanguage::arabic;
    if (primary == "ckb") {
        if (lowered.size() >= 5 && lowered.find("-latn") != std::string::npos)
            return std::nullopt;
        return UiLanguage::central_kurdish;
    }
    if (primary == "ku") {
        for (std::size_t index = 1; index < parts.size(); ++index) {
            if (parts[index] == "latn")
                return std::nullopt;
        }
        return UiLanguage::central_kurdish;
    }
    return std::nullopt;
}

std::string_view language_native_name(UiLanguage language)
{
    switch (language) {
    case UiLanguage::arabic:
        return "العربية";
    case UiLanguage::central_kurdish:
        return "کوردی";
    default:
        return "English";
    }
}

bool theme_from_choice(ThemeChoice stored, const std::optional<std::string>& override_text, bool default_dark)
{
    if (stored == ThemeChoice::light)
        return false;
    if (stored == ThemeChoice::dark)
        return true;
    if (override_text && !override_text->empty())
        return *override_text == "dark";
    return default_dark;
}

}  // namespace zephrakon::window
