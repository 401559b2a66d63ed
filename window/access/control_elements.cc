#include "window/access/control_elements.h"

#include <algorithm>
#include <vector>

#include "core/encodings/text_direction.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window::access {
namespace {

UiElement control(std::string id, ElementRole role, std::string_view name, bool enabled)
{
    UiElement element;
    element.id = std::move(id);
    element.role = role;
    element.name = core::strip_bidi_controls(name);
    element.enabled = enabled;
    element.focusable = true;
    return element;
}

}  // namespace

UiElement make_toggle_element(std::string id, std::string_view name, bool toggled, bool enabled)
{
    UiElement element = control(std::move(id), ElementRole::check_box, name, enabled);
    element.toggled = toggled;
    return element;
}

UiElement make_combo_element(std::string id, std::string_view name, std::string_view value, bool enabled)
{
    UiElement element = control(std::move(id), ElementRole::combo_box, name, enabled);
    element.value = core::strip_bidi_controls(value);
    element.expandable = true;
    return element;
}

UiElement make_version_combo_element(std::string id, std::string_view runtime, std::string_view version_word,
                                     std::string_view value, bool enabled, UiLanguage language)
{
    const std::vector<std::string> name{std::string(runtime), std::string(version_word)};
    return make_combo_element(std::move(id), join_texts(language, name), value, enabled);
}

UiElement make_link_element_enabled(std::string id, std::string_view name, bool enabled)
{
    UiElement element = make_hyperlink_element(std::move(id), name);
    element.enabled = enabled;
    element.focusable = true;
    return element;
}

UiElement make_progress_element(std::string id, std::string_view name, double fraction)
{
    UiElement element;
    element.id = std::move(id);
    element.role = ElementRole::progress_bar;
    element.name = core::strip_bidi_controls(name);
    // Not a number counts as nothing done.
    element.range_value = fraction > 0.0 ? std::min(fraction, 1.0) : 0.0;
    return element;
}

UiElement make_radio_element(std::string id, std::string_view name, bool selected, bool enabled)
{
    UiElement element = control(std::move(id), ElementRole::radio_button, name, enabled);
    element.selected = selected;
    return element;
}

UiElement make_nav_element(std::int32_t page, std::string_view name, bool selected, std::int32_t set_size)
{
    UiElement element = make_tab_item_element("nav/" + std::to_string(page), name, selected, page + 1, set_size);
    element.accelerator = "Ctrl+Tab";
    return element;
}

UiElement make_nav_group_element(UiLanguage language)
{
    UiElement element;
    element.id = "nav";
    element.role = ElementRole::tab_list;
    element.name = ui_text(language, UiTextId::sections);
    element.selection_required = true;
    return element;
}

}  // namespace zephrakon::window::access
