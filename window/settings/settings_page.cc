// What every settings page shares: its cards, painted under its controls and listed as groups,
// and its items' plain elements.
#include "window/settings/settings_page.h"

#include "window/access/element_makers.h"
#include "window/settings/page_painting.h"

namespace zephrakon::window {

void SettingsPage::paint_shapes(window::Canvas& canvas)
{
    for (const auto& card : cards())
        paint_card(canvas, host_, card.rect);
    paint_controls(canvas);
}

void SettingsPage::card_elements(std::vector<PageElement>& out) const
{
    for (auto& card : cards()) {
        if (card.rect.empty())
            continue;
        auto element = access::make_text_element(card_prefix_ + card.name, "");
        element.role = access::ElementRole::group;
        element.rect = card.rect;
        out.push_back({std::move(element), true, false});
    }
}

access::UiElement SettingsPage::item_element(const SettingsItem& item) const
{
    return access::make_button_element(element_id(item), "", true);
}

}  // namespace zephrakon::window
