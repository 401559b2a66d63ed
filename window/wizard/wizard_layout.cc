/*
 * Turns the window's size, dpi and the wizard's state into rectangles, and a point back into the
 * item drawn there. lay_out_wizard fixes the card and its inner frame, then adds the step names,
 * the button bar and the content of the current step alone. Each call starts from an empty layout,
 * so parts of other steps stay empty, and painting, hit testing and tab order all take an empty
 * rectangle as absent. Nothing is remembered between calls.
 */
#include "window/wizard/wizard_layout.h"

#include <algorithm>

#include "window/shell/dpi_scale.h"
#include "window/shell/text_width.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

std::int32_t WizardGeometry::s(std::int32_t length) const
{
    // Each length is scaled by itself, so the sum of two scaled lengths can differ by a pixel from
    // their scaled sum. Use the same terms wherever two edges must meet.
    return scale_length(length, dpi);
}

std::int32_t WizardGeometry::width_of(std::string_view text, const Font& font) const
{
    // Without a measurer every text is 0 wide and buttons shrink to their padding. The fonts have
    // no such fallback: callers dereference them before coming here.
    return measure == nullptr ? 0 : text_width(*measure, text, font, right_to_left);
}

namespace {

// The card's inner edges, in window pixels. In a low window content_bottom can lie above
// content_top, so code that fills the content must allow for a negative height.
struct Frame {
    std::int32_t x0, x1, top, content_top, content_bottom;
};

// A bar button whose right edge is `right`, as wide as its text and 28 more.
Rect bar_button(const WizardGeometry& g, std::int32_t middle, UiTextId text, std::int32_t right, bool bold)
{
    // Must be the weight the painter draws with: semibold for primary, regular for the rest. At 96
    // dpi a text 60 wide with its right edge at 700 gives a button from 612 to 700, 32 high.
    const auto& font = bold ? g.fonts->semibold13 : g.fonts->regular13;
    auto w = g.width_of(ui_text(g.language, text), font);
    return {right - w - g.s(28), middle - g.s(16), right, middle + g.s(16)};
}

UiTextId primary_text(const WizardInputs& in)
{
    auto step = in.state->step;
    if (step == WizardStep::making)
        return in.job_state == "done" ? UiTextId::open_project : UiTextId::wizard_close;
    // Without a versions step, leaving the name step makes the project at once, so the button
    // already says so there.
    if (step == WizardStep::versions || (step == WizardStep::name_and_folder && !in.versions_step))
        return UiTextId::create;
    return UiTextId::next;
}

void lay_out_steps(const WizardGeometry& g, const WizardInputs& in, const Frame& f, WizardLayout& l)
{
    // While a template is still being chosen all three names are shown, whatever the selected card
    // offers, so the header doesn't change from card to card.
    bool three = in.state->step == WizardStep::template_choice || in.versions_step;
    std::size_t count = three ? 3 : 2;
    // The step's enum value serves as the index, capped to the last name: a value of 3 with two
    // names gives 1.
    l.highlighted = std::min(static_cast<std::size_t>(in.state->step), count - 1);
    const UiTextId names[] = {UiTextId::n1_template, UiTextId::n2_name_folder, UiTextId::n3_versions};
    auto x = f.x0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& font = i == l.highlighted ? g.fonts->semibold13 : g.fonts->regular13;
        // The highlighted name is measured in bold, so the names after it move as the step
        // changes.
        auto w = g.width_of(ui_text(g.language, names[i]), font);
        l.step_names.push_back({x, f.top + g.s(16), x + w + g.s(4), f.top + g.s(36)});
        x = l.step_names.back().right + g.s(16);
    }
}

void lay_out_bar(const WizardGeometry& g, const WizardInputs& in, const Frame& f, WizardLayout& l)
{
    auto step = in.state->step;
    // The right-hand group is built from the right edge inwards: `right` is where the next button
    // ends, and a button left out leaves no gap.
    auto right = f.x1;
    if (!in.busy) {
        l.primary_text = primary_text(in);
        l.primary = bar_button(g, l.middle, l.primary_text, right, true);
        right = l.primary.left - g.s(8);
        // The job's record outlives its wizard: only the making step it belongs to reads it.
        bool made = step == WizardStep::making && in.job_state == "done";
        if (step != WizardStep::template_choice && !made) {
            l.back = bar_button(g, l.middle, UiTextId::back, right, false);
            right = l.back.left - g.s(8);
        }
    }
    // The making step has no cancel; once the job is over, the primary button closes the wizard.
    if (step != WizardStep::making)
        l.cancel = bar_button(g, l.middle, UiTextId::wizard_cancel, right, false);
    if (step != WizardStep::template_choice)
        return;
    auto w = g.width_of(ui_text(g.language, UiTextId::main_add_existing_folder), g.fonts->regular13);
    l.add_folder = {f.x0, l.middle - g.s(16), f.x0 + w + g.s(28), l.middle + g.s(16)};
    w = g.width_of(ui_text(g.language, UiTextId::from_backup), g.fonts->regular13);
    Rect from{l.add_folder.right + g.s(8), l.middle - g.s(16), l.add_folder.right + g.s(8) + w + g.s(28),
              l.middle + g.s(16)};
    // Left out when it would come closer than 8 units to cancel: if it ended at 400 with cancel
    // starting at 405, then 397 < 400 and it stays empty, so it is neither drawn nor reachable.
    if (l.cancel.left - g.s(8) >= from.right)
        l.from_backup = from;
}

void lay_out_cards(const WizardGeometry& g, const WizardInputs& in, const Frame& f, WizardLayout& l)
{
    // Set even without templates, because the painter writes the loading or error line here.
    l.content = {f.x0, f.content_top, f.x1, f.content_bottom};
    // Each column takes at least 180 units and a gap of 12; the added 12 makes up for the last
    // column having no gap. At 96 dpi a width of 800 gives 812 / 192 = 4 columns of (800 - 36) / 4
    // = 191, and 500 gives two of 244.
    l.columns = std::clamp((f.x1 - f.x0 + g.s(12)) / std::max(1, g.s(192)), 1, 4);
    auto w = (f.x1 - f.x0 - g.s(12) * (l.columns - 1)) / l.columns;
    auto count = in.templates == nullptr ? 0 : in.templates->size();
    for (std::size_t j = 0; j < count; ++j) {
        auto row = static_cast<std::int32_t>(j) / l.columns;
        auto column = static_cast<std::int32_t>(j) % l.columns;
        auto top = f.content_top + g.s(152) * row;
        // Stops at the first row that doesn't fit whole, so cards[j] always belongs to
        // templates[j]. With a content height of 300, rows end at 140 and 292, and a third would
        // end at 444.
        if (top + g.s(140) > f.content_bottom)
            break;
        auto left = f.x0 + (w + g.s(12)) * column;
        l.cards.push_back({left, top, left + w, top + g.s(140)});
    }
}

void lay_out_name_step(const WizardGeometry& g, const Frame& f, WizardLayout& l)
{
    auto y = f.content_top;
    l.name_label = {f.x0, y, f.x1, y + g.s(18)};
    l.name_box = {f.x0, y + g.s(22), std::min(f.x0 + g.s(360), f.x1), y + g.s(54)};
    l.address = {f.x0, y + g.s(60), f.x1, y + g.s(78)};
    l.folder_label = {f.x0, y + g.s(98), f.x1, y + g.s(116)};
    auto w = g.width_of(ui_text(g.language, UiTextId::browse), g.fonts->regular13);
    // Placed before the folder box, which takes the width that the browse text leaves.
    l.browse = {f.x1 - w - g.s(28), y + g.s(120), f.x1, y + g.s(152)};
    l.folder_box = {f.x0, y + g.s(120), l.browse.left - g.s(8), y + g.s(152)};
    l.folder_line = {f.x0, y + g.s(158), f.x1, y + g.s(194)};
}

void lay_out_menus(const WizardGeometry& g, const WizardInputs& in, const Frame& f, WizardLayout& l)
{
    auto m = std::min(g.s(300), (f.x1 - f.x0 - g.s(16)) / 2);
    const auto& menus = in.state->menus;
    for (std::size_t j = 0; j < menus.size(); ++j) {
        auto left = j % 2 == 0 ? f.x0 : f.x0 + m + g.s(16);
        // Menus fill two columns row by row: the fourth, j = 3, goes to the right column of the
        // second row, 66 units down. Labels and boxes keep the order of state->menus.
        auto top = f.content_top + g.s(66) * static_cast<std::int32_t>(j / 2);
        l.menu_labels.push_back({left, top, left + m, top + g.s(16)});
        l.menu_boxes.push_back({left, top + g.s(20), left + m, top + g.s(52)});
    }
    // Rounded up so that a half-filled row counts: three menus take two rows and the note starts
    // 132 units down.
    auto n = f.content_top + g.s(66) * static_cast<std::int32_t>((menus.size() + 1) / 2);
    l.note = {f.x0, n, f.x1, n + g.s(40)};
}

}  // namespace

WizardLayout lay_out_wizard(const WizardGeometry& g, const WizardInputs& in)
{
    WizardLayout l;
    auto top = g.s(56);
    // In a very low window the bottom is held at the top, giving a card of no height rather than a
    // negative one.
    l.card = {g.s(20), top, g.width - g.s(20), std::max(top, g.height - g.s(40))};
    Frame f{l.card.left + g.s(28), l.card.right - g.s(28), top, top + g.s(94), l.card.bottom - g.s(76)};
    l.header = {f.x0, top + g.s(16), f.x1, top + g.s(36)};
    l.title = {f.x0, top + g.s(48), f.x1, top + g.s(78)};
    // The 1s are plain pixels, not scaled lengths: they keep the bar inside the card's border.
    l.bar = {l.card.left + 1, l.card.bottom - g.s(64), l.card.right - 1, l.card.bottom - 1};
    // Must be set before lay_out_bar, which centres the buttons on it.
    l.middle = (l.bar.top + l.bar.bottom) / 2;
    lay_out_steps(g, in, f, l);
    lay_out_bar(g, in, f, l);
    switch (in.state->step) {
    case WizardStep::template_choice:
        lay_out_cards(g, in, f, l);
        break;
    case WizardStep::name_and_folder:
        lay_out_name_step(g, f, l);
        break;
    case WizardStep::versions:
        lay_out_menus(g, in, f, l);
        break;
    case WizardStep::making:
        l.status = {f.x0, f.content_top, f.x1, f.content_top + g.s(20)};
        // Never ends above its start, so a window too low for the log gives it height 0 and the
        // painter skips it.
        l.log = {f.x0, f.content_top + g.s(28), f.x1, std::max(f.content_top + g.s(28), f.content_bottom)};
        break;
    }
    return l;
}

WizardItem wizard_hit_test(const WizardLayout& layout, std::int32_t x, std::int32_t y)
{
    // No check of the step is needed, as a layout holds only the parts of its own step. The name
    // box isn't looked for, because a real control lies over it.
    for (std::size_t i = 0; i < layout.cards.size(); ++i) {
        if (layout.cards[i].contains(x, y))
            return {WizardHit::card, static_cast<int>(i)};
    }
    for (std::size_t i = 0; i < layout.menu_boxes.size(); ++i) {
        if (layout.menu_boxes[i].contains(x, y))
            return {WizardHit::menu, static_cast<int>(i)};
    }
    const std::pair<const Rect*, WizardHit> buttons[] = {{&layout.browse, WizardHit::browse},
                                                         {&layout.add_folder, WizardHit::add_folder},
                                                         {&layout.from_backup, WizardHit::from_backup},
                                                         {&layout.cancel, WizardHit::cancel},
                                                         {&layout.back, WizardHit::back},
                                                         {&layout.primary, WizardHit::primary}};
    for (const auto& [rect, kind] : buttons) {
        if (rect->contains(x, y))
            return {kind, -1};
    }
    return {};
}

std::vector<Rect> template_chip_rects(const WizardGeometry& g, const Rect& card, const TemplateInfo& item)
{
    std::vector<Rect> chips;
    auto x = card.left + g.s(14);
    for (const auto& chip : item.chips) {
        auto width = g.width_of(chip, g.fonts->regular12) + g.s(14);
        // Ends at the first chip that doesn't fit, even if a later one would, so result i always
        // belongs to item.chips[i]. In a card 191 wide the limit is 177: texts of 50 and 60 take
        // 14 to 78 and 82 to 156, and one of 20 would reach 194.
        if (x + width > card.right - g.s(14))
            break;
        chips.push_back({x, card.bottom - g.s(30), x + width, card.bottom - g.s(12)});
        x = chips.back().right + g.s(4);
    }
    return chips;
}

Rect wizard_name_field_rect(const WizardGeometry& g, const WizardLayout& layout)
{
    const auto& box = layout.name_box;
    // Outside the name step the box is empty and so is the field's place.
    if (box.empty())
        return {};
    auto height = g.s(20);
    // Centres the field: a box 32 high leaves 6 above and 6 below.
    auto top = box.top + (box.height() - height) / 2;
    return {box.left + g.s(10), top, box.left + g.s(10) + std::max(0, box.width() - g.s(20)), top + height};
}

}  // namespace zephrakon::window
