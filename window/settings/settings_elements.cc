/*
 * Builds one ordered subtree from two flat lists, the collected elements and the painted texts.
 * Both end up in one vector of records, collected elements first, and the early count marks where
 * the texts begin, so a text can't become a holder. Each step relies on the one before: texts are
 * merged, parents found, the order sorted, cards named, equal names told apart, rectangles
 * clipped, and the records moved into the tree. Nesting is judged by geometry alone, from a
 * rectangle's centre and area.
 */
#include "window/settings/settings_elements.h"

#include <algorithm>
#include <numeric>

#include "core/encodings/text_direction.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// `parent` is an index into the records, `added` one into the tree, and the two mustn't be mixed.
// `full` stays unclipped for the geometry, while the element's own rectangle is later cut to the
// visible part.
struct Record {
    access::UiElement element;
    window::Rect full;
    bool container = false;
    bool item = false;
    std::int32_t parent = -1;
    std::int32_t added = -1;  // index in the tree once added
};

using Records = std::vector<Record>;

std::int64_t area(const window::Rect& rect)
{
    // The product is taken in 64 bits because two large sides can pass the 32-bit range; an empty
    // rectangle counts as 0, so it can't be the larger container of anything.
    return rect.empty() ? 0 : static_cast<std::int64_t>(rect.width()) * rect.height();
}

bool holds_centre(const window::Rect& outer, const window::Rect& inner)
{
    // Testing the centre lets a control that sticks out a little still belong to its card. Left 10
    // and right 21 give 15, as the halves round down.
    return outer.contains(inner.left + (inner.right - inner.left) / 2, inner.top + (inner.bottom - inner.top) / 2);
}

// The smallest of the first `count` records that passes `fits` and holds the rectangle's centre;
// the first found on equal areas; -1 for none.
template <typename Fits>
std::int32_t smallest_holder(const Records& records, std::size_t count, const window::Rect& rect, Fits fits)
{
    std::int32_t best = -1;
    for (std::size_t at = 0; at < count; ++at) {
        const auto& candidate = records[at];
        if (!fits(static_cast<std::int32_t>(at)) || !holds_centre(candidate.full, rect))
            continue;
        // The strict comparison is what keeps the earlier record on a tie.
        if (best < 0 || area(candidate.full) < area(records[static_cast<std::size_t>(best)].full))
            best = static_cast<std::int32_t>(at);
    }
    return best;
}

// A run of U+25CF only: a masked secret, read as "Hidden".
bool masked_dots(const std::string& text)
{
    // U+25CF takes three bytes in UTF-8, so two dots are 6 bytes; a size that isn't a multiple of
    // 3 can't be dots alone.
    if (text.empty() || text.size() % 3 != 0)
        return false;
    for (std::size_t at = 0; at < text.size(); at += 3) {
        if (text.compare(at, 3, "\u25CF") != 0)
            return false;
    }
    return true;
}

// The text itself up to 60 bytes; else cut just before the character that holds byte 60.
std::string short_text(const std::string& text)
{
    if (text.size() <= 60)
        return text;
    std::size_t cut = 60;
    // Bytes of the form 10xxxxxx continue a character. If byte 60 is the last of a three-byte
    // character, the cut moves back to 58, where that character starts.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

// An element's name and help without direction controls. A page makes names and help texts from the text
// table, whose Arabic and Kurdish texts carry them; the drawn texts met in `absorb` have lost them,
// and a screen reader would spell them out.
void make_plain(access::UiElement& element)
{
    element.name = core::strip_bidi_controls(element.name);
    element.help = core::strip_bidi_controls(element.help);
}

// A text drawn on an item (both plain): a combo box's value while it has none; else the name,
// then the help.
void absorb(access::UiElement& element, const std::string& text, UiLanguage language)
{
    if (element.role == access::ElementRole::combo_box) {
        if (element.value.empty())
            element.value = text;
        // A combo box that has its value drops further texts, and its name and help are left
        // alone.
        return;
    }
    if (element.name.empty()) {
        element.name = text;
        return;
    }
    // A text already contained in the name or help isn't repeated: "Reset" drawn on an item named
    // "Reset PHP" is dropped.
    if (element.name.find(text) != std::string::npos || element.help.find(text) != std::string::npos)
        return;
    element.help = element.help.empty() ? text : access::join_texts(language, std::vector{element.help, text});
}

void merge_texts(Records& records, std::size_t count, std::string_view prefix, const std::vector<PageText>& texts,
                 UiLanguage language)
{
    // Counts per stem, for unique ids: two free texts "Port" end in "text/Port#0" and
    // "text/Port#1". Long texts that share their first 60 bytes share a counter too, so their ids
    // still differ. Absorbed texts and those with a fixed id don't count.
    std::map<std::string, int> seen;
    for (const auto& run : texts) {
        auto text = masked_dots(run.text) ? std::string(ui_text(language, UiTextId::hidden))
                                          : core::strip_bidi_controls(run.text);
        if (text.empty())
            continue;
        // A text without a rectangle has no place to test, so it skips the search and becomes an
        // element of its own.
        if (!run.rect.empty()) {
            auto at = smallest_holder(records, count, run.rect,
                                      [&](std::int32_t k) { return records[static_cast<std::size_t>(k)].item; });
            if (at >= 0) {
                absorb(records[static_cast<std::size_t>(at)].element, text, language);
                continue;
            }
        }
        std::string id(prefix);
        if (!run.id.empty()) {
            id += run.id;
        } else {
            auto stem = short_text(text);
            id += "text/" + stem + "#" + std::to_string(seen[stem]++);
        }
        Record record{access::make_text_element(std::move(id), text), run.rect, false, false, -1, -1};
        // The page title becomes heading level 1, a card title level 2, and other texts level 0,
        // which `name_cards` takes as no heading.
        record.element.heading_level = run.font_class == 0 ? 1 : run.font_class == 1 ? 2 : 0;
        records.push_back(std::move(record));
    }
}

// A parent must be strictly larger than its child, so parent links can't form a loop and the walks
// up them end. Two containers of equal area therefore don't nest in each other.
void find_parents(Records& records, std::size_t count)
{
    for (std::size_t j = 0; j < records.size(); ++j) {
        auto own = area(records[j].full);
        records[j].parent = smallest_holder(records, count, records[j].full, [&](std::int32_t k) {
            const auto& candidate = records[static_cast<std::size_t>(k)];
            return static_cast<std::size_t>(k) != j && candidate.container && area(candidate.full) > own;
        });
    }
}

std::vector<std::int32_t> reading_order(const Records& records)
{
    std::vector<std::int32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        const auto& x = records[static_cast<std::size_t>(a)].full;
        const auto& y = records[static_cast<std::size_t>(b)].full;
        // Tops are compared exactly: an item one pixel lower comes later even if it lies further
        // left.
        if (x.top != y.top)
            return x.top < y.top;
        if (x.left != y.left)
            return x.left < y.left;
        // At the same corner the larger comes first, so a 300 by 200 card precedes its 100 by 20
        // heading. Full ties keep the order of the records.
        return area(x) > area(y);
    });
    return order;
}

// A nameless card takes its first heading's name, else its first named text's.
void name_cards(Records& records, std::size_t count, const std::vector<std::int32_t>& order)
{
    for (std::size_t k = 0; k < count; ++k) {
        auto& card = records[k];
        if (!card.container || !card.element.name.empty())
            continue;
        const access::UiElement* plain = nullptr;
        const access::UiElement* heading = nullptr;
        for (auto at : order) {
            const auto& child = records[static_cast<std::size_t>(at)];
            // Only direct children count, so a text inside an inner card doesn't name the outer
            // one. Needs the parents to be set.
            if (child.parent != static_cast<std::int32_t>(k) || child.element.role != access::ElementRole::text)
                continue;
            if (child.element.heading_level > 0) {
                heading = &child.element;
                break;
            }
            // Remembered as the fallback while the search goes on, since a heading may follow
            // further down.
            if (plain == nullptr && !child.element.name.empty())
                plain = &child.element;
        }
        if (heading != nullptr || plain != nullptr)
            card.element.name = (heading != nullptr ? heading : plain)->name;
    }
}

// Two "Reset" links on different cards are told apart by their cards' names.
void tell_equal_names_apart(Records& records)
{
    auto counted = [](const Record& record) {
        return !record.container && record.element.role != access::ElementRole::text && !record.element.name.empty();
    };
    std::map<std::string, int> names;
    for (const auto& record : records) {
        if (counted(record))
            ++names[record.element.name];
    }
    for (auto& record : records) {
        // An element's own help is kept, though its name still counts towards the repeats.
        if (!counted(record) || !record.element.help.empty() || names[record.element.name] < 2)
            continue;
        // Climbs past nameless containers to the nearest named one, so cards must have their names
        // by now. Without a named ancestor the help stays empty.
        for (auto up = record.parent; up >= 0; up = records[static_cast<std::size_t>(up)].parent) {
            if (!records[static_cast<std::size_t>(up)].element.name.empty()) {
                record.element.help = records[static_cast<std::size_t>(up)].element.name;
                break;
            }
        }
    }
}

// Must run before `add_in_order`, which moves the elements and their ids away. With the visible
// area starting at 100, an item from 90 to 130 is shown as 100 to 130, while `rects` keeps 90 to
// 130. An offscreen element keeps its whole rectangle.
void place(Records& records, const window::Rect& visible, ElementRects& rects)
{
    for (auto& record : records) {
        auto shown = access::intersect_rect(record.full, visible);
        record.element.offscreen = shown.empty();
        record.element.rect = shown.empty() ? record.full : shown;
        record.element.scroll_item = true;
        rects[record.element.id] = record.full;
    }
}

// Each record after its ancestors: a card enters just before its first descendant.
void add_in_order(access::ElementTree& tree, std::int32_t parent, Records& records,
                  const std::vector<std::int32_t>& order)
{
    for (auto at : order) {
        std::vector<std::int32_t> chain;
        // Collects the record and its ancestors up to the first one already in the tree; a record
        // added earlier as an ancestor gives an empty chain.
        for (auto up = at; up >= 0 && records[static_cast<std::size_t>(up)].added < 0;
             up = records[static_cast<std::size_t>(up)].parent)
            chain.push_back(up);
        // Outermost first, so a parent's tree index is known before its child needs it.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& record = records[static_cast<std::size_t>(*it)];
            auto under = record.parent >= 0 ? records[static_cast<std::size_t>(record.parent)].added : parent;
            record.added = tree.add(under, std::move(record.element));
        }
    }
}

}  // namespace

void settings_element_tree(access::ElementTree& tree, std::int32_t parent, std::string_view prefix,
                           std::vector<PageElement>& elements, const std::vector<PageText>& texts,
                           const window::Rect& visible, UiLanguage language, ElementRects& rects)
{
    Records records;
    records.reserve(elements.size() + texts.size());
    for (auto& proposed : elements) {
        make_plain(proposed.element);
        // Copied out before the element is moved into the record.
        auto full = proposed.element.rect;
        records.push_back({std::move(proposed.element), full, proposed.container, proposed.item, -1, -1});
    }
    elements.clear();
    // Taken before the texts are appended; the searches for items and containers stop here.
    auto count = records.size();
    merge_texts(records, count, prefix, texts, language);
    find_parents(records, count);
    auto order = reading_order(records);
    name_cards(records, count, order);
    tell_equal_names_apart(records);
    place(records, visible, rects);
    add_in_order(tree, parent, records, order);
}

}  // namespace zephrakon::window
