/*
 * Draws a card already laid out by shared_card_model, working out no positions of its own beyond
 * the folder icon's lines. One pass draws fills, outlines and focus rings, the other writes the
 * texts, so pass 0 has to run first or the fills would cover the words. Each pass clips to the
 * card and undoes its clip before it ends. The scene's card and state must belong together, as
 * chip texts are paired with chip rectangles by index.
 */
#include "window/panel/shared_card_painter.h"

#include "window/panel/panel_shapes.h"
#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

namespace {

void paint_shapes(Canvas& canvas, const SharedCardScene& scene)
{
    const auto& card = *scene.card;
    const auto& palette = *scene.palette;
    // Scales to fractions of a pixel, unlike the model's whole-pixel lengths: 1.3 at 144 dpi gives
    // 1.95.
    auto u = [&](float length) { return length * static_cast<float>(scene.dpi) / 96; };
    auto bw = hairline_width(scene.dpi);
    canvas.set_clip(card.card);
    // The hover fill comes before the top line and every other shape, which would otherwise vanish
    // under it.
    if (scene.hover != SharedHitKind::nothing)
        canvas.fill_rect(card.card, palette[6]);
    canvas.fill_rect({card.card.left, card.card.top, card.card.right, card.card.top + static_cast<int>(bw)},
                     palette[4]);
    paint_switch(canvas, card.switch_rect, scene.on, scene.hover == SharedHitKind::switch_button, palette, scene.dpi);
    // The ring stands 3 out from the switch, so its radius is 3 more than the switch's half
    // height: a height of 20 gives 13.
    if (scene.focused == SharedHitKind::switch_button)
        paint_focus_ring(canvas, card.switch_rect, 3, static_cast<float>(card.switch_rect.height()) / 2 + 3, palette,
                         scene.dpi);
    auto x = static_cast<float>(card.folder_icon.left);
    auto y = static_cast<float>(card.folder_icon.top);
    // The folder's tab: a short edge and a slope down to the body, whose top starts 3 units below
    // the icon's.
    canvas.draw_line(x + u(1), y + u(1), x + u(7), y + u(1), palette[2], u(1.3f));
    canvas.draw_line(x + u(7), y + u(1), x + u(9), y + u(3.5f), palette[2], u(1.3f));
    canvas.stroke_round_rect({card.folder_icon.left, card.folder_icon.top + static_cast<int>(u(3)),
                              card.folder_icon.right, card.folder_icon.bottom},
                             u(2), palette[2], u(1.3f));
    auto colours = window::state_colours(palette, scene.state->state);
    if (!card.badge.empty()) {
        // Entry 0 is the fill and entry 2 the border; when they are equal a border wouldn't show,
        // so the plain fill is used.
        if (colours[2] == colours[0])
            canvas.fill_round_rect(card.badge, u(9), colours[0]);
        else
            canvas.fill_round_rect_bordered(card.badge, u(9), colours[0], colours[2], bw);
    }
    for (const auto& chip : card.chips)
        canvas.fill_round_rect(chip, u(10), palette[8]);
    bool action_focused = scene.focused == SharedHitKind::action;
    bool action_hot = scene.hover == SharedHitKind::action;
    if (card.action == SharedAction::download) {
        canvas.fill_round_rect_bordered(card.action_rect, u(4), palette[action_hot ? 6 : 46], palette[48], bw);
        if (action_focused)
            paint_focus_ring(canvas, card.action_rect, 2, 6, palette, scene.dpi);
    } else if (card.action == SharedAction::installing) {
        // Progress has no hover or focus look because it can't be hit or focused.
        canvas.fill_round_rect(card.action_rect, u(11), palette[40]);
    } else if (card.action == SharedAction::open) {
        paint_card(canvas, card.action_rect, action_hot, action_focused, palette, scene.dpi);
    }
    paint_card(canvas, card.open_folder, scene.hover == SharedHitKind::open_folder,
               scene.focused == SharedHitKind::open_folder, palette, scene.dpi);
    paint_card(canvas, card.gear, scene.hover == SharedHitKind::gear, scene.focused == SharedHitKind::gear, palette,
               scene.dpi);
    canvas.reset_clip();
}

void paint_texts(Canvas& canvas, const SharedCardScene& scene)
{
    const auto& card = *scene.card;
    const auto& palette = *scene.palette;
    const auto& fonts = *scene.fonts;
    canvas.push_clip(card.card);
    canvas.text_in_rect(card.title, window::ui_text(scene.language, UiTextId::shared_shared_sites), fonts.semibold14,
                        palette[1], TextAlign::start, false);
    auto colours = window::state_colours(palette, scene.state->state);
    if (!card.badge.empty())
        canvas.text_in_rect(card.badge, card.badge_text, fonts.semibold12, colours[1], TextAlign::centre, false);
    canvas.text_in_rect(card.state_line, scene.state->line, fonts.regular12, palette[2], TextAlign::start, false);
    // The model may have dropped chips that didn't fit, but only from the end, so the same index
    // still means the same chip in both lists.
    for (std::size_t at = 0; at < card.chips.size() && at < scene.state->chips.size(); ++at)
        canvas.text_in_rect(card.chips[at], scene.state->chips[at], fonts.regular12, palette[2], TextAlign::centre,
                            true);
    if (card.action != SharedAction::none)
        canvas.text_in_rect(card.action_rect, card.action_text, fonts.regular13,
                            palette[card.action == SharedAction::open ? 10 : 1], TextAlign::centre,
                            card.action == SharedAction::open);
    canvas.text_in_rect(card.open_folder, window::ui_text(scene.language, UiTextId::open_folder), fonts.regular13,
                        palette[1], TextAlign::centre, false);
    canvas.restore();
}

}  // namespace

void paint_shared_card(Canvas& canvas, const SharedCardScene& scene, int pass)
{
    // A card whose list was too small has zero width and is skipped. The caller must also have set
    // palette and fonts.
    if (scene.card == nullptr || scene.state == nullptr || scene.card->card.width() <= 0)
        return;
    if (pass == 0)
        paint_shapes(canvas, scene);
    else
        paint_texts(canvas, scene);
}

}  // namespace zephrakon::window
