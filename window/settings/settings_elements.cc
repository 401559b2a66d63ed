#include "window/settings/settings_elements.h"

#include <algorithm>
#include <map>

#include "core/encodings/text_direction.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"

namespace zephrakon::window {

namespace {

bool holds_centre(const window::Rect& outer, const window::Rect& inner)
{
    return outer.contains((inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2);
}

std::int64_t area(const window::Rect& rect)
{
    return static_cast<std::int64_t>(rect.width()) * rect.height();
}

// The smallest element (containers only when asked) that holds the rectangle's centre; -1 for none.
std::int32_t smallest_holder(const std::vector<PageElement>& elements, const window::Rect& rect, bool containers_only,
                             std::int32_t skip)
{
    std::int32_t best = -1;
    for (std::int32_t at = 0; at < static_cast<std::int32_t>(elements.size()); ++at) {
        const auto& candidate = elements[at];
        if (at == skip || (containers_only && !candidate.container) || !holds_centre(candidate.element.rect, rect))
            continue;
        if (best < 0 || area(candidate.element.rect) < area(elements[best].element.rect))
            best = at;
    }
    return best;
}

// The first 60 bytes of the text, cut back to a character boundary.
std::string id_stem(const std::string& text)
{
    if (text.size() <= 60)
        return text;
    std::size_t cut = 60;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

}  // namespace

void merge_page_elements(access::ElementTree& tree, std::int32_t parent, std::vector<PageElement> elements,
                         const std::vector<PageText>& texts)
{
    std::vector<std::int32_t> holder_of(elements.size(), -1);
    for (std::int32_t at = 0; at < static_cast<std::int32_t>(elements.size()); ++at)
        holder_of[at] = smallest_holder(elements, elements[at].element.rect, true, at);
    // Texts name what holds them, or stand as text elements inside it.
    std::vector<std::pair<std::int32_t, access::UiElement>> loose;
    std::map<std::string, int> seen;
    for (const auto& text : texts) {
        auto name = core::strip_bidi_controls(text.text);
        if (name.empty())
            continue;
        auto at = smallest_holder(elements, text.rect, false, -1);
        if (at >= 0 && !elements[at].container) {
            auto& element = elements[at].element;
            if (element.name.empty())
                element.name = name;
            continue;
        }
        if (at >= 0 && elements[at].element.name.empty() && text.font_class == 1)
            elements[at].element.name = name;
        auto stem = id_stem(name);
        auto text_element = access::make_text_element("page/text/" + stem + "#" + std::to_string(seen[stem]++), name);
        text_element.rect = text.rect;
        if (text.font_class < 2)
            text_element.heading_level = text.font_class + 1;
        loose.emplace_back(at, std::move(text_element));
    }
    std::vector<std::int32_t> index_of(elements.size(), -1);
    // Containers come before what they hold: a holder is always larger, so add by falling area.
    std::vector<std::int32_t> order(elements.size());
    for (std::size_t at = 0; at < order.size(); ++at)
        order[at] = static_cast<std::int32_t>(at);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return elements[a].container && !elements[b].container; });
    for (auto at : order) {
        auto holder = holder_of[at];
        auto under = holder >= 0 && index_of[holder] >= 0 ? index_of[holder] : parent;
        index_of[at] = tree.add(under, std::move(elements[at].element));
    }
    for (auto& [at, element] : loose)
        (void)tree.add(at >= 0 && index_of[at] >= 0 ? index_of[at] : parent, std::move(element));
}

}  // namespace zephrakon::window
