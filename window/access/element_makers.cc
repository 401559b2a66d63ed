#include "window/access/element_makers.h"

#include "core/encodings/text_direction.h"
#include "window/access/element_texts.h"
#include "window/access/element_tree.h"
#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window::access {
namespace {

UiElement made(std::string id, ElementRole role, std::string_view name)
{
    UiElement element;
    element.id = std::move(id);
    element.role = role;
    element.name = core::strip_bidi_controls(name);
    return element;
}

}  // namespace

UiElement make_text_element(std::string id, std::string_view name)
{
    return made(std::move(id), ElementRole::text, name);
}

UiElement make_button_element(std::string id, std::string_view name, bool enabled)
{
    UiElement element = made(std::move(id), ElementRole::button, name);
    element.enabled = enabled;
    element.invokable = true;
    return element;
}

UiElement make_switch_element(std::string id, std::string_view name, bool on, bool enabled, UiLanguage language)
{
    UiElement element = made(std::move(id), ElementRole::toggle_switch, name);
    element.toggled = on;
    element.enabled = enabled;
    element.role_text = ui_text(language, UiTextId::toggle_switch);
    return element;
}

UiElement make_hyperlink_element(std::string id, std::string_view name)
{
    UiElement element = made(std::move(id), ElementRole::hyperlink, name);
    element.invokable = true;
    return element;
}

UiElement make_tab_item_element(std::string id, std::string_view name, bool selected, std::int32_t position,
                                std::int32_t set_size)
{
    UiElement element = made(std::move(id), ElementRole::tab_item, name);
    element.selected = selected;
    element.focusable = true;
    element.position_in_set = position;
    element.size_of_set = set_size;
    return element;
}

UiElement make_choice_element(std::string id, std::string_view label, std::span<const std::string> choices,
                              std::size_t choice)
{
    UiElement element = made(std::move(id), ElementRole::combo_box, label);
    if (choice < choices.size())
        element.value = core::strip_bidi_controls(choices[choice]);
    element.focusable = true;
    element.expandable = true;
    return element;
}

UiElement make_masked_edit_element(std::string id, std::string_view label)
{
    UiElement element = made(std::move(id), ElementRole::edit_line, label);
    element.masked = true;
    element.focusable = true;
    return element;
}

void place_clipped(UiElement& element, const window::Rect& rect, const window::Rect& visible)
{
    const window::Rect shown = intersect_rect(rect, visible);
    element.offscreen = shown.empty();
    element.rect = element.offscreen ? rect : shown;
}

UiElement status_elements(std::string_view status_text, bool clickable)
{
    return clickable ? make_button_element("status", status_text, true) : make_text_element("status", status_text);
}

UiElement footer_elements(std::span<const std::string> status_texts, UiLanguage language)
{
    return make_text_element("footer", join_texts(language, status_texts));
}

std::array<UiElement, 4> toast_elements(std::string_view toast_text, UiLanguage language, std::string_view action_text)
{
    std::array<UiElement, 4> elements;
    elements[0].id = "toast";
    elements[0].role = ElementRole::group;
    elements[0].name = ui_text(language, UiTextId::message);
    elements[1] = make_text_element("toast/text", toast_text);
    elements[2] = make_button_element("toast/close", ui_text(language, UiTextId::close_message), true);
    if (!action_text.empty())
        elements[3] = make_button_element("toast/action", action_text, true);
    return elements;
}

std::string keep_running_text(bool on, std::int32_t idle_minutes, UiLanguage language)
{
    if (on)
        return std::string(ui_text(language, UiTextId::never_sleeps));
    const std::string minutes = std::to_string(idle_minutes == 0 ? 10 : idle_minutes);
    return ui_text_format(language, UiTextId::off_sleeps_after_minutes_without, {minutes});
}

std::vector<std::string> request_log_lines(std::span<const LogEntry> entries, std::size_t count, bool loaded,
                                           UiLanguage language)
{
    std::vector<std::string> lines;
    if (entries.empty()) {
        if (loaded)
            lines.emplace_back(ui_text(language, UiTextId::no_requests_yet));
        return lines;
    }
    const std::size_t first = entries.size() > count ? entries.size() - count : 0;
    for (std::size_t i = first; i < entries.size(); ++i)
        lines.push_back(request_log_line(entries[i]));
    return lines;
}

}  // namespace zephrakon::window::access
