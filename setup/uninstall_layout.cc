/*
 * Computes the rectangles of the uninstall pages from top to bottom, without drawing anything.
 * Each measured text gives a bottom edge from which the next piece's top is derived, so a longer
 * translation pushes down what follows. Horizontal edges are fixed, and so is the lower limit of
 * 504 for the message body.
 */
#include "setup/uninstall_layout.h"

#include <algorithm>

namespace zephrakon::setup {

namespace {

constexpr int Left = 324;
constexpr int Right = 844;

// A label's rectangle from `top` between `left` and `right`, as tall as `text` wraps in it (at
// least `least` units).
UnitRect measured(platform::TextMeasure& measure, const WizardFrame& frame, int left, int top, int right,
                  std::string_view text, LabelFont font, int least)
{
    // The rectangle passed in has no height, only the width to wrap in. From top 82 with a least
    // height of 38, text ending at 110 gives bottom 120, and text ending at 158 gives 158.
    const UnitRect rect{left, top, right, top};
    return {left, top, right, std::max(text_bottom(measure, frame, rect, text, font), top + least)};
}

// The choices inside the card from `top`: each check label, then its detail, then a gap.
int lay_out_rows(platform::TextMeasure& measure, const WizardFrame& frame, std::span<const UninstallChoiceState> items,
                 int top, std::vector<ChoiceRects>& rows)
{
    int y = top;
    for (const UninstallChoiceState& item : items) {
        // The check box draws its label 28 units in from its left edge, in the body font.
        const UnitRect label = measured(measure, frame, 368, y, 828, item.label, LabelFont::body, 24);
        // Starts 28 units left of the measured label, so the label wraps at the width it was
        // measured for.
        const UnitRect check{340, y, 828, label.bottom};
        const UnitRect detail = measured(measure, frame, 366, check.bottom, 828, item.detail, LabelFont::small, 16);
        rows.push_back({check, detail});
        // The gap is added after the last row too; the card's bottom allows for it.
        y = detail.bottom + 18;
    }
    return y;
}

}  // namespace

ChoicesLayout lay_out_choices(platform::TextMeasure& measure, const WizardFrame& frame, const ChoicesTexts& texts)
{
    ChoicesLayout layout;
    layout.heading = measured(measure, frame, Left, 82, Right, texts.heading, LabelFont::heading, 38);
    layout.lead = measured(measure, frame, Left, layout.heading.bottom + 2, Right, texts.lead, LabelFont::lead, 0);
    // With the lead ending at 144, the box starts at 158, the note at 166 and its icon at 168. The
    // box's bottom is set only after the note is measured, 8 units below it.
    const int box_top = layout.lead.bottom + 14;
    layout.note = measured(measure, frame, 364, box_top + 8, 830, texts.note, LabelFont::small, 20);
    layout.note_icon_top = box_top + 10;
    layout.note_box = {Left, box_top, Right, layout.note.bottom + 8};
    layout.also =
        measured(measure, frame, Left, layout.note_box.bottom + 14, Right, texts.also, LabelFont::small_bold, 20);
    const int card_top = layout.also.bottom + 2;
    const int rows_end = lay_out_rows(measure, frame, texts.choices, card_top + 10, layout.choices);
    // The rows end with an 18-unit gap; taking off 6 leaves 12 below the last detail. Without
    // choices the card is a strip 4 units high.
    layout.card = {Left, card_top, Right, texts.choices.empty() ? card_top + 4 : rows_end - 6};
    return layout;
}

RemovedLayout lay_out_removed(platform::TextMeasure& measure, const WizardFrame& frame, const RemovedTexts& texts)
{
    RemovedLayout layout;
    layout.heading = measured(measure, frame, Left, 176, Right, texts.heading, LabelFont::heading, 38);
    layout.deleted =
        measured(measure, frame, Left, layout.heading.bottom + 2, Right, texts.deleted, LabelFont::lead, 0);
    // The top of whatever comes next: the kept box if there is one, else the problems.
    int below = layout.deleted.bottom + 12;
    if (!texts.kept.empty()) {
        layout.kept_heading =
            measured(measure, frame, 340, below + 12, 828, texts.kept_heading, LabelFont::small_bold, 20);
        layout.kept =
            measured(measure, frame, 340, layout.kept_heading.bottom + 2, 828, texts.kept, LabelFont::small, 0);
        // The lowest edge inside the box so far. With the kept text ending at 300, the link takes
        // 306 to 328 and the box ends at 340; without a link it ends at 312.
        int inside = layout.kept.bottom;
        if (texts.folder_link) {
            layout.link = {336, inside + 6, 560, inside + 28};
            inside = layout.link.bottom;
        }
        layout.box = {Left, below, Right, inside + 12};
        below = layout.box.bottom + 12;
    }
    // The max keeps the bottom from rising above the top when the texts before it run past 504.
    layout.problems = {Left, below, Right, std::max(below, 504)};
    return layout;
}

MessageLayout lay_out_message(platform::TextMeasure& measure, const WizardFrame& frame, std::string_view heading)
{
    MessageLayout layout;
    layout.heading = measured(measure, frame, Left, 186, Right, heading, LabelFont::heading, 38);
    layout.body = {Left, layout.heading.bottom + 6, Right, 504};
    return layout;
}

}  // namespace zephrakon::setup
