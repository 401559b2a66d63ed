/*
 * Lays out the Shared sites card and answers questions about that layout. shared_card_model places
 * the parts from both edges inward: switch and folder icon from the left, then gear, folder
 * button, action and chips from the right, with the title, badge and state line in what remains.
 * Hit testing, focus order and the accessible elements all read the resulting SharedCard, so they
 * agree on which action exists. When the list is too small the card rectangle stays empty and
 * shared_elements adds nothing.
 */
#include "window/panel/shared_card.h"

#include <algorithm>

#include "core/encodings/text_direction.h"
#include "platform/ui/window_messages.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/panel/panel_elements.h"
#include "window/projects/project_rules.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/text_width.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

namespace {

// The action that fits the state: the download's progress, a download asked for, a download to
// offer, or the address to open.
void choose_action(const SharedCardSource& source, SharedCard& card)
{
    auto language = source.language;
    // Reported progress wins over a mere request, so the general installing text gives way as soon
    // as there is progress to show.
    if (!source.progress.empty()) {
        card.action = SharedAction::installing;
        card.action_text = source.progress;
    } else if (source.install_asked) {
        // Only the first missing runtime is named, with its version when it has one; with an empty
        // list the name stays empty.
        std::string first;
        if (!source.missing.empty()) {
            first = window::runtime_display_name(source.missing.front().name);
            if (!source.missing.front().version.empty())
                first += " " + source.missing.front().version;
        }
        card.action = SharedAction::installing;
        card.action_text = window::ui_text_format(language, UiTextId::main_installing, {first});
    } else if (source.state.state == window::ProjectState::needs_download && source.connected && source.runtimes_read &&
               !source.missing.empty()) {
        // Reached only when connected and with the runtimes read, so the missing ones are known.
        // If one of those conditions fails, a card that needs a download falls through to showing
        // its host.
        card.action = SharedAction::download;
        card.action_text = window::download_button_text(source.missing, language);
    } else if (!source.state.host.empty()) {
        card.action = SharedAction::open;
        card.action_text = source.state.host;
    }
}

}  // namespace

SharedCard shared_card_model(const SharedCardSource& source, platform::TextMeasure& measure, const UiFonts& fonts,
                             bool right_to_left)
{
    SharedCard card;
    auto s = [&](std::int32_t length) { return scale_length(length, source.dpi); };
    auto inset = std::max(1, s(1));
    Rect r{source.list.left + inset, source.list.top + inset, source.list.right - inset, source.list.bottom - inset};
    if (r.width() <= 0 || r.height() < s(60))
        return card;
    auto width_of = [&](std::string_view text, const Font& font, bool ltr = false) {
        return text_width(measure, text, font, right_to_left && !ltr);
    };
    card.card = {r.left, r.bottom - s(60), r.right, r.bottom};
    // The card's vertical middle: at 96 dpi with r.bottom 599 it is (1198 - 60) / 2 = 569, so the
    // switch spans 559 to 579.
    auto c = (2 * r.bottom - s(60)) / 2;
    card.switch_rect = {card.card.left + s(16), c - s(10), card.card.left + s(56), c + s(10)};
    card.folder_icon = {card.switch_rect.right + s(16), c - s(8), card.switch_rect.right + s(36), c + s(8)};
    card.gear = {card.card.right - s(44), c - s(14), card.card.right - s(16), c + s(14)};
    auto button = [&](std::int32_t right, std::string_view text) {
        return Rect{right - width_of(text, fonts.regular13) - s(24), c - s(14), right, c + s(14)};
    };
    card.open_folder = button(card.gear.left - s(8), window::ui_text(source.language, UiTextId::open_folder));
    // Must come before the action's rectangle is made, since the text chosen here sets its width.
    choose_action(source, card);
    auto u = card.open_folder.left - s(8);
    if (card.action != SharedAction::none) {
        card.action_rect = button(u, card.action_text);
        u = card.action_rect.left - s(16);
    }
    std::vector<std::int32_t> widths;
    for (const auto& chip : source.state.chips)
        widths.push_back(width_of(chip, fonts.regular12, true) + s(16));
    std::size_t shown = 0;
    std::int32_t total = 0;
    // Takes chips in order while at least 140 scaled pixels stay free for the title and state
    // line. At 96 dpi with u 400, a text start of 105 and widths 50, 60 and 70, the first two
    // leave 237 and 169; the third would leave 91, so it and all after it are dropped.
    for (; shown < widths.size(); ++shown) {
        if (u - (total + s(8) + widths[shown]) - (card.folder_icon.right + s(12)) < s(140))
            break;
        total += s(8) + widths[shown];
    }
    // total counts a gap before each chip and the first one isn't wanted, hence the added 8: in
    // that example x is 400 - 126 + 8 = 282 and the last chip ends exactly at 400.
    auto x = u - total + s(8);
    for (std::size_t at = 0; at < shown; ++at) {
        card.chips.push_back({x, c - s(10), x + widths[at], c + s(10)});
        x += widths[at] + s(8);
    }
    if (!card.chips.empty())
        u = card.chips.front().left;
    auto tl = card.folder_icon.right + s(12);
    // Never left of tl, so a narrow card gives zero-width texts and not inverted ones.
    auto v = std::max(tl, u - s(16));
    auto title_width = width_of(window::ui_text(source.language, UiTextId::shared_shared_sites), fonts.semibold14);
    card.title = {tl, c - s(19), std::min(tl + title_width + s(2), v), c + s(1)};
    card.badge_text = window::ui_text(source.language, window::state_label_id(source.state.state));
    auto badge = width_of(card.badge_text, fonts.semibold12) + s(16);
    // The badge is shown whole or not at all; left empty, the painter skips it.
    if (card.title.right + s(8) + badge <= v)
        card.badge = {card.title.right + s(8), c - s(18), card.title.right + s(8) + badge, c};
    card.state_line = {tl, c + s(1), v, c + s(19)};
    return card;
}

SharedHitKind shared_hit_test(const SharedCard& card, std::int32_t x, std::int32_t y)
{
    if (!card.card.contains(x, y))
        return SharedHitKind::nothing;
    if (card.switch_rect.contains(x, y))
        return SharedHitKind::switch_button;
    // Progress text is no target: while installing, a point on it counts as the card itself.
    bool acts = card.action == SharedAction::open || card.action == SharedAction::download;
    if (acts && card.action_rect.contains(x, y))
        return SharedHitKind::action;
    if (card.open_folder.contains(x, y))
        return SharedHitKind::open_folder;
    if (card.gear.contains(x, y))
        return SharedHitKind::gear;
    return SharedHitKind::card;
}

std::vector<SharedHitKind> shared_focus_order(const SharedCard& card)
{
    // Focus is an index into this list, whose length changes with the action: 4 entries with one
    // to press, 3 without.
    std::vector<SharedHitKind> order{SharedHitKind::switch_button};
    if (card.action == SharedAction::open || card.action == SharedAction::download)
        order.push_back(SharedHitKind::action);
    order.push_back(SharedHitKind::open_folder);
    order.push_back(SharedHitKind::gear);
    return order;
}

SharedKeyAction shared_key_action(const std::vector<SharedHitKind>& order, int& focus, std::uint32_t key, bool shift,
                                  bool right_to_left)
{
    using namespace platform;
    if (order.empty())
        return SharedKeyAction::none;
    auto last = static_cast<int>(order.size()) - 1;
    // The order may have shrunk since focus was set: 3 in a list now 3 long becomes 2.
    focus = std::clamp(focus, 0, last);
    switch (key) {
    case VK_TAB:
        if (!shift && focus == last)
            return SharedKeyAction::to_search;
        // Shift+Tab on the first entry stays there and still counts as moved.
        focus = std::clamp(focus + (shift ? -1 : 1), 0, last);
        return SharedKeyAction::moved;
    case VK_LEFT:
    case VK_RIGHT:
        // In a right-to-left language the comparison flips: Right gives true != true, so the step
        // is -1.
        focus = std::clamp(focus + ((key == VK_RIGHT) != right_to_left ? 1 : -1), 0, last);
        return SharedKeyAction::moved;
    case VK_UP:
        return SharedKeyAction::to_list;
    case VK_RETURN:
    case VK_SPACE:
        return SharedKeyAction::activate;
    case VK_ESCAPE:
        return SharedKeyAction::close_panel;
    // F1 plus 4 is F5.
    case VK_F1 + 4:
        return SharedKeyAction::refresh;
    default:
        return SharedKeyAction::none;
    }
}

std::string shared_card_name(const window::SharedCardState& state, bool on, const std::string& end_text,
                             window::UiLanguage language)
{
    std::vector<std::string> parts{
        std::string(window::ui_text(language, UiTextId::shared_shared_sites)),
        std::string(window::ui_text(language, on ? UiTextId::element_on : UiTextId::element_off))};
    auto word = window::state_label_id(state.state);
    // A switch that is on beside an "on" state would be named twice; on beside any other state
    // keeps both words.
    bool repeats = (on && word == UiTextId::main_on) || (!on && word == UiTextId::main_off);
    if (!repeats)
        parts.emplace_back(window::ui_text(language, word));
    parts.insert(parts.end(), state.chips.begin(), state.chips.end());
    if (!end_text.empty())
        parts.push_back(end_text);
    parts.push_back(state.line);
    return window::access::join_texts(language, parts);
}

void shared_elements(window::access::ElementTree& tree, const SharedCard& card, const window::SharedCardState& state,
                     bool on, bool connected, window::UiLanguage language)
{
    using namespace window::access;
    if (card.card.empty())
        return;
    auto group = plain_element("shared", ElementRole::group);
    group.name = core::strip_bidi_controls(shared_card_name(state, on, card.action_text, language));
    group.rect = card.card;
    auto parent = tree.add(-1, std::move(group));
    // Adds a focusable child whose target kind is the number of its SharedHitKind, 33 to 36, so
    // the literals below must change with that enum.
    auto add = [&](UiElement element, const Rect& rect, std::int32_t kind) {
        element.rect = rect;
        element.focusable = true;
        element.target = {kind, -1, {}};
        tree.add(parent, std::move(element));
    };
    add(make_switch_element("shared/switch", window::ui_text(language, UiTextId::shared_shared_sites), on, connected,
                            language),
        card.switch_rect, 33);
    if (card.action == SharedAction::open) {
        add(make_hyperlink_element("shared/end", card.action_text), card.action_rect, 34);
    } else if (card.action == SharedAction::download) {
        add(make_button_element("shared/end", card.action_text, connected), card.action_rect, 34);
    } else if (card.action == SharedAction::installing) {
        // Bypasses the helper, so it isn't given focus or a target, just as shared_focus_order
        // leaves progress out.
        auto progress = make_text_element("shared/progress", card.action_text);
        progress.rect = card.action_rect;
        tree.add(parent, std::move(progress));
    }
    add(make_button_element("shared/open", window::ui_text(language, UiTextId::open_folder), true), card.open_folder,
        35);
    add(make_button_element("shared/gear", window::ui_text(language, UiTextId::shared_sites_settings), true), card.gear,
        36);
}

}  // namespace zephrakon::window
