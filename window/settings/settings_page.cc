// What every settings page shares: the record of its last layout (its items with their
// rectangles, its cards), its cards painted under its controls and listed as groups,
// and its items' plain elements.
#include "window/settings/settings_page.h"

#include <algorithm>

#include "window/access/element_makers.h"
#include "window/settings/page_painting.h"

namespace zephrakon::window {

// The old record is dropped first, as placing only appends. `arrange` must run before
// `place_items`, which places the rectangles it worked out.
std::int32_t SettingsPage::layout(const PageArea& area)
{
    items_.clear();
    cards_.clear();
    auto bottom = arrange(area);
    place_items();
    return bottom;
}

void SettingsPage::place(const SettingsItem& item, const window::Rect& rect)
{
    items_.push_back({item, rect});
}

void SettingsPage::place_shown(std::uint8_t kind, const window::Rect& rect, std::int32_t sub_index)
{
    // Items placed this way have index -1, and a lookup must use the same to find them.
    if (!rect.empty())
        place({kind, -1, sub_index}, rect);
}

void SettingsPage::place_card(std::string_view name, const window::Rect& rect)
{
    cards_.push_back({std::string(name), rect});
}

void SettingsPage::items(std::vector<SettingsItem>& out) const
{
    for (const auto& entry : items_)
        out.push_back(entry.item);
}

window::Rect SettingsPage::item_rect(const SettingsItem& item) const
{
    // Kind, index and sub-index must all match; if an item was placed twice, the first rectangle
    // is answered.
    auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& entry) { return entry.item == item; });
    return found != items_.end() ? found->rect : window::Rect{};
}

void SettingsPage::paint_shapes(window::Canvas& canvas)
{
    for (const auto& card : cards_)
        paint_card(canvas, host_, card.rect);
    paint_controls(canvas);
}

void SettingsPage::card_elements(std::vector<PageElement>& out) const
{
    for (const auto& card : cards_) {
        if (card.rect.empty())
            continue;
        // The name is left empty so that `name_cards` can fill it from the card's headings.
        auto element = access::make_text_element(card_prefix_ + card.name, "");
        element.role = access::ElementRole::group;
        element.rect = card.rect;
        out.push_back({std::move(element), true, false});
    }
}

namespace {

// The smallest rectangle holding both.
window::Rect joined_rect(const window::Rect& a, const window::Rect& b)
{
    // Expects two filled rectangles: an empty one at 0, 0 would stretch the result to the window's
    // corner.
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

std::vector<PageElement> SettingsPage::tree_elements() const
{
    std::vector<PageElement> collected;
    card_elements(collected);
    for (const auto& [item, rect] : items_) {
        // An item with an empty rectangle gets no element, though `items` still lists it.
        if (rect.empty())
            continue;
        if (const auto* line = item_line(item)) {
            // The real line is read at its place among the page's parts; nothing drawn is taken in.
            if (line->control() == nullptr)
                continue;
            auto element = item_element(item);
            element.role = access::ElementRole::edit_line;
            element.rect = rect;
            element.edit_control = line->control_id();
            // Neither container nor item, so a text drawn over the line isn't absorbed into it.
            collected.push_back({std::move(element), false, false});
            continue;
        }
        auto element = item_element(item);
        // An item from 10 to 50 whose page adds a description from 60 to 200 spans 10 to 200, so
        // the description's centre falls inside and its text is taken in.
        element.rect = element.rect.empty() ? rect : joined_rect(rect, element.rect);
        element.focusable = true;
        element.target = {item.kind, item.index, {}};
        collected.push_back({std::move(element), false, true});
    }
    return collected;
}

access::UiElement SettingsPage::item_element(const SettingsItem& item) const
{
    // Nameless on purpose: the first text absorbed becomes the name, later ones the help.
    return access::make_button_element(element_id(item), "", true);
}

}  // namespace zephrakon::window
