/*
 * Turns each status snapshot into a bar mode, places the parts for that mode, paints them and
 * sends clicks and keys on to the host. take_status sets mode_, lay_out builds layout_ from it,
 * and paint, buttons and hit take their rectangles from layout_, so lay_out has to run after a
 * snapshot changes the mode and before the next painting. press doesn't wait for a snapshot: it
 * changes the kept status or the "later" choice, then writes the new mode to both mode_ and
 * layout_. The focus is an index into the list that buttons() builds afresh at each call, so it is
 * checked against that list whenever it is used.
 */
#include "window/firstrun/update_bar.h"

#include <algorithm>

#include "window/shell/dpi_scale.h"
#include "window/shell/text_width.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

constexpr std::uint8_t DownloadingIcon = 8;
constexpr std::uint8_t ReadyIcon = 9;

// lay_out measures this text and paint draws it, so a label that changes here keeps a button wide
// enough for it. The default case stands for now.
UiTextId button_text(UpdateButton button)
{
    switch (button) {
    case UpdateButton::notes:
        return UiTextId::whats_new;
    case UpdateButton::cancel:
        return UiTextId::update_cancel;
    case UpdateButton::later:
        return UiTextId::later;
    default:
        return UiTextId::update_now;
    }
}

}  // namespace

// Gives the text to announce only on the step into ready, so further snapshots of the same state
// stay silent. While `hidden` is set the mode is hidden too; when it clears with an update ready,
// that snapshot makes the step and announces.
std::optional<std::string> UpdateBar::take_status(const client::UpdateStatus& status, bool hidden, std::int64_t now,
                                                  const std::string& today, UiLanguage language)
{
    status_ = status;
    today_ = today;
    // Samples belong to one run of downloading: dropping them in every other state keeps an
    // earlier download's speed out of the next one's estimate.
    if (status.state == client::UpdateState::downloading)
        add_download_sample(samples_, now, status.done);
    else
        samples_.clear();
    UpdateBarMode before = mode_;
    mode_ = hidden ? UpdateBarMode::hidden : update_bar_mode(status_, later_, today);
    if (mode_ == before)
        return std::nullopt;
    // Another mode has other buttons, so an index into the old list would point at the wrong one.
    focus_ = -1;
    if (mode_ != UpdateBarMode::ready)
        return std::nullopt;
    return ui_text_format(language, UiTextId::update_zephrakon_ready, {status.version});
}

// Uses mode_, not layout_.mode. Without an estimate `left` stays empty, and the model then picks
// the wording that names no time.
UpdateBarTexts UpdateBar::texts(UiLanguage language) const
{
    std::optional<double> left;
    if (status_.state == client::UpdateState::downloading)
        left = remaining_download_seconds(samples_, status_.size);
    return update_bar_texts(mode_, status_, left, language);
}

// Works from the right edge inwards: first the mode's buttons, then notes if there is room, and
// the title and detail get what remains between the icon and `limit`. Nothing is mirrored here for
// right-to-left languages; only the text measuring is told of them.
void UpdateBar::lay_out(std::int32_t width, std::int32_t dpi, const UiFonts& fonts, platform::TextMeasure& measure,
                        UiLanguage language)
{
    auto s = [dpi](std::int32_t length) { return scale_length(length, dpi); };
    // The font passed here must be the one paint uses for the same button, semibold for now and
    // regular for the others, or the label may not fit its width.
    auto measured = [&](UpdateButton button, const Font& font) {
        return text_width(measure, ui_text(language, button_text(button)), font, is_rtl(language));
    };
    // Starts from empty rectangles, since an empty one is how paint and buttons know that a part
    // isn't shown.
    layout_ = {};
    layout_.mode = mode_;
    Rect bar{s(20), s(56), width - s(20), s(56) + s(76)};
    if (mode_ == UpdateBarMode::hidden || bar.width() <= 0) {
        layout_ = {};
        return;
    }
    layout_.bar = bar;
    // Centres the 32-high buttons on the bar. Unscaled, the bar runs from 56 to 132, its middle is
    // (112 + 76) / 2 = 94, and the buttons run from 78 to 110.
    std::int32_t top = (2 * bar.top + s(76)) / 2 - s(32) / 2;
    std::int32_t edge = bar.right - s(16);
    std::int32_t limit = edge;
    if (mode_ == UpdateBarMode::ready) {
        std::int32_t now_width = measured(UpdateButton::now, fonts.semibold13) + s(24);
        layout_.now = {edge - now_width, top, edge, top + s(32)};
        std::int32_t later_width = measured(UpdateButton::later, fonts.regular13) + s(24);
        layout_.later = {layout_.now.left - s(8) - later_width, top, layout_.now.left - s(8), top + s(32)};
        limit = layout_.later.left - s(8);
    } else {
        std::int32_t cancel_width = measured(UpdateButton::cancel, fonts.regular13) + s(24);
        layout_.cancel = {edge - cancel_width, top, edge, top + s(32)};
        limit = layout_.cancel.left - s(8);
    }
    layout_.icon = {bar.left + s(16), bar.top + s(14), bar.left + s(20) + s(16), bar.top + s(34)};
    std::int32_t start = layout_.icon.right + s(12);
    if (!status_.notes_url.empty()) {
        std::int32_t notes_width = measured(UpdateButton::notes, fonts.regular13) + s(12);
        Rect notes{limit - notes_width, top, limit, top + s(32)};
        // Notes is the one button that gives way in a narrow window: it stays out unless 140
        // (scaled) is left between the text's start and 12 short of the button. With the start at
        // 68 its left edge must be at 220 or more.
        if (notes.left - s(12) - start >= s(140)) {
            layout_.notes = notes;
            limit = notes.left - s(4);
        }
    }
    // When the buttons leave no room the text gets zero width rather than a right edge left of its
    // start.
    std::int32_t title_right = std::max(start, limit - s(12));
    layout_.title = {start, bar.top + s(14), title_right, bar.top + s(34)};
    layout_.detail = {start, layout_.title.bottom + s(2), title_right, layout_.title.bottom + s(20)};
    if (mode_ == UpdateBarMode::downloading) {
        layout_.track = {start, layout_.detail.bottom + s(6), title_right, layout_.detail.bottom + s(12)};
    } else {
        // Without a track the icon and both lines move down to the middle. Unscaled, the detail
        // ends 54 below the bar's top, so the shift is (76 - 14 - 54) / 2 = 4, which leaves 18
        // above the title and 18 below the detail.
        std::int32_t shift = (bar.bottom - s(14) - layout_.detail.bottom) / 2;
        for (Rect* rect : {&layout_.icon, &layout_.title, &layout_.detail}) {
            rect->top += shift;
            rect->bottom += shift;
        }
    }
}

// Runs once per pass: pass 0 draws the shapes, any other pass only the texts, so the caller has to
// make both, shapes first, for the labels to lie on top of their buttons.
void UpdateBar::paint(Canvas& canvas, const Palette& palette, const UiFonts& fonts, std::int32_t dpi, UpdateButton hot,
                      bool focus_shown, UiLanguage language, int pass) const
{
    if (layout_.mode == UpdateBarMode::hidden)
        return;
    auto s = [dpi](std::int32_t length) { return scale_length(length, dpi); };
    auto sf = [dpi](float length) { return static_cast<float>(dpi) * length / 96.0f; };
    // At least one pixel, so that borders don't thin out below 96 dpi.
    float pen = std::max(sf(1), 1.0f);
    auto is_focused = [&](UpdateButton button) { return focus_shown && focused() == button; };
    const std::pair<const Rect*, UpdateButton> plain[] = {{&layout_.cancel, UpdateButton::cancel},
                                                          {&layout_.later, UpdateButton::later}};
    if (pass == 0) {
        canvas.fill_round_rect_bordered(layout_.bar, sf(8), palette[3], palette[4], pen);
        canvas.fill_rect({layout_.bar.left + static_cast<std::int32_t>(pen), layout_.bar.top + s(10),
                          layout_.bar.left + s(3), layout_.bar.bottom - s(10)},
                         palette[11]);
        float cx = static_cast<float>(layout_.icon.left + layout_.icon.right) / 2.0f;
        float cy = static_cast<float>(layout_.icon.top + layout_.icon.bottom) / 2.0f;
        canvas.draw_icon(layout_.mode == UpdateBarMode::downloading ? DownloadingIcon : ReadyIcon, cx, cy,
                         sf(20) / 16.0f, palette[11], sf(1.6f));
        if (!layout_.track.empty()) {
            canvas.fill_round_rect(layout_.track, sf(3), palette[32]);
            double fraction = update_progress_fraction(status_);
            // The filled part is never narrower than the track is high, which leaves room for its
            // rounded ends: 1% of a 512 by 6 track would be 5 pixels and is drawn as 6. At exactly
            // zero nothing is filled.
            if (fraction > 0) {
                auto filled =
                    std::max(layout_.track.height(), static_cast<std::int32_t>(layout_.track.width() * fraction));
                canvas.fill_round_rect(
                    {layout_.track.left, layout_.track.top, layout_.track.left + filled, layout_.track.bottom}, sf(3),
                    palette[11]);
            }
        }
        // Only one of the two belongs to a mode; the other's rectangle is empty and skipped.
        for (const auto& [rect, button] : plain) {
            if (rect->empty())
                continue;
            canvas.fill_round_rect_bordered(*rect, sf(4), palette[hot == button ? 6 : 15], palette[16], pen);
            if (is_focused(button))
                canvas.stroke_round_rect({rect->left - s(2), rect->top - s(2), rect->right + s(2), rect->bottom + s(2)},
                                         sf(6), palette[7], sf(2));
        }
        if (!layout_.now.empty()) {
            canvas.fill_round_rect(layout_.now, sf(4), palette[11]);
            if (is_focused(UpdateButton::now))
                canvas.stroke_round_rect({layout_.now.left - s(2), layout_.now.top - s(2), layout_.now.right + s(2),
                                          layout_.now.bottom + s(2)},
                                         sf(6), palette[7], sf(2));
        }
        if (!layout_.notes.empty() && hot == UpdateButton::notes)
            canvas.fill_round_rect(layout_.notes, sf(4), palette[6]);
        if (!layout_.notes.empty() && is_focused(UpdateButton::notes))
            canvas.stroke_round_rect(layout_.notes, sf(4), palette[7], sf(2));
        return;
    }
    UpdateBarTexts lines = texts(language);
    canvas.text_in_rect(layout_.title, lines.title, fonts.semibold14, palette[1], TextAlign::start, false);
    canvas.text_in_rect(layout_.detail, lines.detail, fonts.regular12, palette[2], TextAlign::start, false);
    auto label = [&](const Rect& rect, UpdateButton button, const Font& font, int role) {
        if (!rect.empty())
            canvas.text_in_rect(rect, ui_text(language, button_text(button)), font,
                                palette[static_cast<std::size_t>(role)], TextAlign::centre, false);
    };
    label(layout_.notes, UpdateButton::notes, fonts.regular13, 10);
    label(layout_.cancel, UpdateButton::cancel, fonts.regular13, 1);
    label(layout_.later, UpdateButton::later, fonts.regular13, 1);
    label(layout_.now, UpdateButton::now, fonts.semibold13, 12);
}

// The Tab order, which is also the order in which lay_out places the buttons from left to right.
// Notes depends on its rectangle, because lay_out may leave it out, and the others on the mode
// alone. focus_ counts in this list, so a reordering changes what key does.
std::vector<UpdateButton> UpdateBar::buttons() const
{
    std::vector<UpdateButton> list;
    if (!layout_.notes.empty())
        list.push_back(UpdateButton::notes);
    if (layout_.mode == UpdateBarMode::downloading)
        list.push_back(UpdateButton::cancel);
    if (layout_.mode == UpdateBarMode::ready) {
        list.push_back(UpdateButton::later);
        list.push_back(UpdateButton::now);
    }
    return list;
}

// The first rectangle in this order that holds the point wins.
UpdateButton UpdateBar::hit(std::int32_t x, std::int32_t y) const
{
    const std::pair<const Rect*, UpdateButton> order[] = {{&layout_.notes, UpdateButton::notes},
                                                          {&layout_.cancel, UpdateButton::cancel},
                                                          {&layout_.later, UpdateButton::later},
                                                          {&layout_.now, UpdateButton::now}};
    for (const auto& [rect, button] : order) {
        if (rect->contains(x, y))
            return button;
    }
    return UpdateButton::none;
}

// Cancel and later update the bar at once, so the user sees the answer before the service's next
// snapshot. The cases that end in break repaint; the ones that return leave the bar as it is.
void UpdateBar::press(UpdateButton button, const std::string& today, UiLanguage language)
{
    switch (button) {
    case UpdateButton::notes:
        // lay_out shows the button for any address that isn't empty, so the check on what may be
        // opened has to be made here.
        if (notes_url_allowed(status_.notes_url))
            host_.open_notes(status_.notes_url);
        break;
    case UpdateButton::cancel:
        // The download may have ended or the connection dropped since the bar was painted; then
        // there is nothing to cancel, and no notice claims otherwise.
        if (!host_.downloading_and_connected() || status_.state != client::UpdateState::downloading)
            return;
        host_.cancel_update();
        // Idle makes update_bar_mode answer hidden. The next take_status replaces this local state
        // with the service's own.
        status_.state = client::UpdateState::idle;
        mode_ = update_bar_mode(status_, later_, today);
        layout_.mode = mode_;
        focus_ = -1;
        host_.show_notice(std::string(ui_text(language, UiTextId::download_stopped_zephrakon_tries_again)), false);
        break;
    case UpdateButton::later:
        // Holds for this version on this day only: a newer version, or the same one once `today`
        // differs, brings the bar back.
        later_ = LaterChoice{status_.version, today};
        mode_ = update_bar_mode(status_, later_, today);
        layout_.mode = mode_;
        focus_ = -1;
        break;
    case UpdateButton::now:
        host_.update_now();
        return;
    case UpdateButton::none:
        return;
    }
    host_.repaint();
}

// Tab and Shift+Tab leave the bar at its ends, while the arrow keys stop there. When the focus
// leaves, focus_ is cleared before the host is called, so the host already finds the bar without
// focus.
bool UpdateBar::key(UpdateBarKey key, bool right_to_left, const std::string& today, UiLanguage language)
{
    std::vector<UpdateButton> list = buttons();
    if (list.empty()) {
        focus_ = -1;
        return false;
    }
    auto last = static_cast<int>(list.size()) - 1;
    // Brings an index past the end of a list that has become shorter back to the last button; -1
    // counts as the first.
    focus_ = std::clamp(focus_, 0, last);
    switch (key) {
    case UpdateBarKey::back_tab:
        if (focus_ == 0) {
            focus_ = -1;
            host_.focus_before_bar();
            return true;
        }
        --focus_;
        break;
    case UpdateBarKey::tab:
        if (focus_ == last) {
            focus_ = -1;
            host_.focus_after_bar(true);
            return true;
        }
        ++focus_;
        break;
    case UpdateBarKey::activate:
        press(list[static_cast<std::size_t>(focus_)], today, language);
        return true;
    case UpdateBarKey::escape:
        focus_ = -1;
        host_.focus_after_bar(false);
        return true;
    case UpdateBarKey::left:
    case UpdateBarKey::right: {
        // Right goes on through the list in a left-to-right language and back in a right-to-left
        // one, and left does the opposite.
        bool on = (key == UpdateBarKey::right) != right_to_left;
        focus_ = std::clamp(focus_ + (on ? 1 : -1), 0, last);
        break;
    }
    case UpdateBarKey::other:
        return false;
    }
    host_.repaint();
    return true;
}

bool UpdateBar::focus(bool last)
{
    std::vector<UpdateButton> list = buttons();
    if (list.empty())
        return false;
    focus_ = last ? static_cast<int>(list.size()) - 1 : 0;
    host_.repaint();
    return true;
}

// Dropping the focus with none always succeeds and, unlike a move to a button, asks for no
// repaint.
bool UpdateBar::focus_on(UpdateButton button)
{
    if (button == UpdateButton::none) {
        focus_ = -1;
        return true;
    }
    std::vector<UpdateButton> list = buttons();
    auto found = std::find(list.begin(), list.end(), button);
    if (found == list.end())
        return false;
    focus_ = static_cast<int>(found - list.begin());
    host_.repaint();
    return true;
}

// The range check matters because the list can shrink between calls, as when a narrower window
// loses its notes button.
UpdateButton UpdateBar::focused() const
{
    std::vector<UpdateButton> list = buttons();
    if (focus_ < 0 || focus_ >= static_cast<int>(list.size()))
        return UpdateButton::none;
    return list[static_cast<std::size_t>(focus_)];
}

}  // namespace zephrakon::window
