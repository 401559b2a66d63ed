/*
 * Answers questions about a finished panel layout: what a point hits, in which order the focus
 * walks the elements, which rectangle to scroll into view and whether an open button is usable.
 * Elements travel as a PanelHit, a kind plus an index into the layout's own list, or -1 for a part
 * that exists once, so a mouse hit and an entry of the focus order can be compared directly. The
 * functions keep no state. They rely on the layout filling in only the current tab's rectangles,
 * and the PHP tab's elements come from its own layout.
 */
#include "window/panel/panel_input.h"

#include <algorithm>

#include "window/shell/dpi_scale.h"

namespace zephrakon::window {

namespace {

PanelHit php_hit_test(const PhpTabLayout& php, std::int32_t x, std::int32_t y)
{
    const std::pair<const Rect*, PanelHitKind> buttons[] = {{&php.open_settings, PanelHitKind::php_settings},
                                                            {&php.change, PanelHitKind::php_change},
                                                            {&php.reset, PanelHitKind::php_reset},
                                                            {&php.discard, PanelHitKind::php_discard},
                                                            {&php.save, PanelHitKind::php_save}};
    for (const auto& [rect, kind] : buttons) {
        if (rect->contains(x, y))
            return {kind, -1};
    }
    for (std::size_t at = 0; at < php.line_boxes.size(); ++at) {
        if (php.line_boxes[at].contains(x, y))
            return {PanelHitKind::php_line, static_cast<int>(at)};
    }
    return {};
}

// Needs no current tab: lists and rectangles of tabs that aren't shown stay empty in the layout,
// so only shown parts can be hit.
PanelHit content_hit_test(const PanelLayout& layout, std::int32_t x, std::int32_t y)
{
    for (std::size_t at = 0; at < layout.open_buttons.size(); ++at) {
        if (layout.open_buttons[at].first.contains(x, y))
            return {PanelHitKind::open, static_cast<int>(at)};
    }
    for (std::size_t at = 0; at < layout.version_cells.size(); ++at) {
        // Only the value box reacts to the mouse; the label above it, the pair's first rectangle,
        // does not.
        if (layout.version_cells[at].second.contains(x, y))
            return {PanelHitKind::version, static_cast<int>(at)};
    }
    const std::pair<const Rect*, PanelHitKind> buttons[] = {{&layout.copy_button, PanelHitKind::copy_env},
                                                            {&layout.phpmyadmin_button, PanelHitKind::phpmyadmin},
                                                            {&layout.keep_switch, PanelHitKind::keep_running},
                                                            {&layout.remove_button, PanelHitKind::remove}};
    for (const auto& [rect, kind] : buttons) {
        if (rect->contains(x, y))
            return {kind, -1};
    }
    return {};
}

void php_focus_order(const PhpTabLayout& php, std::vector<PanelHit>& order)
{
    if (php.name.empty())
        return;
    if (!php.open_settings.empty())
        order.push_back({PanelHitKind::php_settings, -1});
    order.push_back({PanelHitKind::php_change, -1});
    for (std::size_t at = 0; at < php.line_boxes.size(); ++at)
        order.push_back({PanelHitKind::php_line, static_cast<int>(at)});
    order.push_back({PanelHitKind::php_reset, -1});
    order.push_back({PanelHitKind::php_discard, -1});
    order.push_back({PanelHitKind::php_save, -1});
}

Rect php_element_rect(const PhpTabLayout& php, const PanelHit& hit)
{
    switch (hit.kind) {
    case PanelHitKind::php_settings:
        return php.open_settings;
    case PanelHitKind::php_change:
        return php.change;
    case PanelHitKind::php_line:
        // An index out of range gives an empty rectangle. line_labels is read with the same index,
        // so it must be at least as long as line_boxes.
        if (hit.index < 0 || hit.index >= static_cast<int>(php.line_boxes.size()))
            return {};
        return {php.line_boxes[hit.index].left, php.line_labels[hit.index].top, php.line_boxes[hit.index].right,
                php.line_boxes[hit.index].bottom};
    case PanelHitKind::php_reset:
        return php.reset;
    case PanelHitKind::php_discard:
        return php.discard;
    case PanelHitKind::php_save:
        return php.save;
    default:
        return {};
    }
}

template <typename List>
bool in_range(const List& list, int index)
{
    // The size is cast to int to keep the comparison signed, since -1 marks a hit without an
    // index.
    return index >= 0 && index < static_cast<int>(list.size());
}

}  // namespace

PanelHit panel_hit_test(const PanelLayout& layout, const PhpTabLayout* php, PanelTab current, std::int32_t x,
                        std::int32_t y)
{
    if (layout.name.empty())
        return {};
    if (layout.close.contains(x, y))
        return {PanelHitKind::close, -1};
    if (layout.link.contains(x, y))
        return {PanelHitKind::link, -1};
    for (std::size_t at = 0; at < layout.tabs.size(); ++at) {
        if (layout.tabs[at].first.contains(x, y))
            return {PanelHitKind::tab, static_cast<int>(at)};
    }
    // Close, link and tabs lie above the viewport and are tested before this. Content scrolled out
    // of view keeps its rectangle, so points outside the viewport must not reach the content
    // tests.
    if (!layout.viewport.contains(x, y))
        return {};
    if (current == PanelTab::php)
        return php != nullptr ? php_hit_test(*php, x, y) : PanelHit{};
    return content_hit_test(layout, x, y);
}

std::vector<PanelHit> panel_focus_order(const PanelLayout& layout, const PhpTabLayout* php, PanelTab current,
                                        bool connected)
{
    std::vector<PanelHit> order;
    if (layout.name.empty())
        return order;
    // Only the current tab is a stop; the others are reached from it with the arrow, Home and End
    // keys. The index counts all shown tabs, as in panel_hit_test.
    for (std::size_t at = 0; at < layout.tabs.size(); ++at) {
        if (layout.tabs[at].second == current)
            order.push_back({PanelHitKind::tab, static_cast<int>(at)});
    }
    if (current == PanelTab::php && php != nullptr)
        php_focus_order(*php, order);
    for (std::size_t at = 0; at < layout.open_buttons.size(); ++at) {
        // A skipped browser button doesn't renumber the rest: with browser, folder and terminal
        // and no connection, the order holds 1 and 2. Buttons disabled by a missing folder stay in
        // the order.
        if (layout.open_buttons[at].second != OpenKind::browser || connected)
            order.push_back({PanelHitKind::open, static_cast<int>(at)});
    }
    for (std::size_t at = 0; at < layout.version_cells.size(); ++at)
        order.push_back({PanelHitKind::version, static_cast<int>(at)});
    const std::pair<const Rect*, PanelHitKind> buttons[] = {{&layout.copy_button, PanelHitKind::copy_env},
                                                            {&layout.phpmyadmin_button, PanelHitKind::phpmyadmin},
                                                            {&layout.keep_switch, PanelHitKind::keep_running},
                                                            {&layout.remove_button, PanelHitKind::remove}};
    for (const auto& [rect, kind] : buttons) {
        if (!rect->empty())
            order.push_back({kind, -1});
    }
    // Added without a condition, so a layout with a name gives at least one element.
    order.push_back({PanelHitKind::close, -1});
    return order;
}

Rect panel_element_rect(const PanelLayout& layout, const PhpTabLayout* php, const PanelHit& hit)
{
    switch (hit.kind) {
    case PanelHitKind::open:
        return in_range(layout.open_buttons, hit.index) ? layout.open_buttons[hit.index].first : Rect{};
    case PanelHitKind::version: {
        if (!in_range(layout.version_cells, hit.index))
            return {};
        const auto& [label, box] = layout.version_cells[hit.index];
        return {box.left, label.top, box.right, box.bottom};
    }
    case PanelHitKind::copy_env:
        // The whole card, so that the database's title and user line come into view with the
        // button.
        return layout.database_card;
    case PanelHitKind::phpmyadmin:
        return layout.phpmyadmin_button;
    case PanelHitKind::keep_running:
        return {layout.keep_title.left, layout.keep_title.top, layout.keep_switch.right,
                layout.keep_description.bottom};
    case PanelHitKind::remove:
        return layout.remove_button;
    default:
        // Close, link and tabs end up here too and get an empty rectangle, for which
        // scroll_into_view leaves the scroll as it is.
        return php != nullptr ? php_element_rect(*php, hit) : Rect{};
    }
}

std::int32_t scroll_into_view(const Rect& element, const Rect& viewport, std::int32_t scroll, std::int32_t dpi)
{
    if (element.empty() || viewport.height() <= 0)
        return scroll;
    auto margin = scale_length(8, dpi);
    auto top = viewport.top + margin;
    auto bottom = viewport.bottom - margin;
    if (element.top < top)
        return scroll + element.top - top;
    // Takes the smaller of two moves: bringing the bottom in, or bringing the top to the upper
    // margin. At 96 dpi a viewport from 100 to 300 has the bounds 108 and 292: an element from 280
    // to 310 scrolls by min(172, 18) = 18, a tall one from 150 to 400 by min(42, 108) = 42, which
    // keeps its top visible.
    if (element.bottom > bottom)
        return scroll + std::min(element.top - top, element.bottom - bottom);
    return scroll;
}

bool open_enabled(OpenKind kind, bool connected, bool folder_exists)
{
    switch (kind) {
    case OpenKind::browser:
        return connected;
    case OpenKind::download:
        return true;
    default:
        return folder_exists;
    }
}

}  // namespace zephrakon::window
