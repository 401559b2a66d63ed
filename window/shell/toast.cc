/*
 * Measures, places and paints a floating notice, and reports the pointer to the owner by messages.
 * The owner measures in its own client pixels; show then shifts the rectangles to the toast's
 * origin and keeps them with the notice, font and theme. Painting and hit testing read only that
 * kept state, so a change shows after the next show. The kept rectangles run left to right in
 * every language; placing and hit testing mirror them for right to left.
 */
#include "window/shell/toast.h"

#include <algorithm>

#include "platform/ui/native_window.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/text_width.h"
#include "window/shell/theme_palette.h"

namespace zephrakon::window {
namespace {

// An empty rectangle comes back as the default one instead of a shifted one, so a toast without an
// action still has an empty action rectangle in its own pixels.
Rect moved(const Rect& rect, std::int32_t dx, std::int32_t dy)
{
    if (rect.empty()) {
        return {};
    }
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

platform::TextReading reading(bool right_to_left)
{
    return right_to_left ? platform::TextReading::right_to_left : platform::TextReading::left_to_right;
}

}  // namespace

Toast::~Toast()
{
    destroy();
}

// The panel was created on the old owner's window, so another owner drops it, while the same owner
// keeps it.
void Toast::attach(platform::NativeWindow* owner, std::uint32_t owner_message)
{
    if (owner != owner_) {
        panel_.reset();
    }
    owner_message_ = owner_message;
    // With the remembered size and dpi at 0, the next show sees a change and sets the corner
    // radius again; until then paint_into draws nothing.
    width_ = 0;
    height_ = 0;
    region_dpi_ = 0;
    close_hover_ = false;
    action_hover_ = false;
    owner_ = owner;
}

// The toast is centred and grows upwards from `bottom`. Example at 96 dpi: owner 800 wide, bottom
// 600, no action, text 200 wide on one line of 18. The widest toast is 480, which leaves 480 - 28
// - 8 - 24 = 420 for text; the text takes 202, the toast 28 + 202 + 8 + 24 = 262, and it goes from
// x 269 to 531 and y 562 to 600.
ToastLayout Toast::measure(platform::TextMeasure& measure, const NoticeState& notice, const Font& font,
                           std::int32_t owner_width, std::int32_t bottom, std::int32_t dpi, bool right_to_left)
{
    const auto s = [dpi](std::int32_t length) { return scale_length(length, dpi); };
    if (notice.text.empty() || owner_width <= s(64)) {
        return {};
    }
    const std::int32_t padding_x = s(14);
    const std::int32_t padding_y = s(10);
    const std::int32_t close = s(24);
    const std::int32_t gap = s(8);
    const std::int32_t action =
        notice.action_text.empty() ? 0 : text_width(measure, notice.action_text, font, right_to_left) + 2 * s(12);
    const std::int32_t action_gap = action > 0 ? gap : 0;
    // At least 60 % of the window or 240, never within 16 of either edge.
    const std::int32_t widest = std::min(std::max(owner_width * 3 / 5, s(240)), owner_width - s(32));
    const std::int32_t room = widest - 2 * padding_x - action_gap - action - gap - close;
    // A short text gets its own width plus 2, a long one wraps at `room`; 40 is the floor when
    // little room is left.
    const std::int32_t width =
        std::min(std::max(s(40), room), text_width(measure, notice.text, font, right_to_left) + s(2));
    const std::int32_t line = measure.line_height(font);
    const std::int32_t measured = measure.wrapped_height(notice.text, font, width, reading(right_to_left));
    // The text box is one to three lines high, whatever the wrapped height: with lines of 18, a
    // measured 90 becomes 54.
    const std::int32_t text_height = std::min(std::max(measured, line), 3 * line);
    const std::int32_t toast_width = 2 * padding_x + width + action + (action > 0 ? 2 * gap : gap) + close;
    const std::int32_t toast_height = std::max(text_height + 2 * padding_y, close + s(8));
    const std::int32_t x = (owner_width - toast_width) / 2;
    const std::int32_t top = bottom - toast_height;
    ToastLayout layout;
    layout.window = {x, top, x + toast_width, bottom};
    const std::int32_t text_top = top + (toast_height - text_height) / 2;
    layout.text = {x + padding_x, text_top, x + padding_x + width, text_top + text_height};
    // The vertical centre, which both buttons share: bottom 600 and height 38 give 581.
    const std::int32_t middle = (2 * bottom - toast_height) / 2;
    layout.close = {x + toast_width - close - s(6), middle - close / 2, x + toast_width - s(6),
                    middle - close / 2 + close};
    if (action > 0) {
        const std::int32_t left = layout.text.right + action_gap;
        const std::int32_t action_top = middle - s(26) / 2;
        layout.action = {left, action_top, left + action, action_top + s(26)};
    }
    return layout;
}

void Toast::show(const NoticeState& notice, const ToastLayout& layout, const Font& font, bool dark, std::int32_t dpi,
                 bool right_to_left)
{
    // An empty layout from measure ends up here too, so the owner can pass on whatever it measured
    // without a check of its own.
    if (owner_ == nullptr || notice.text.empty() || layout.window.left >= layout.window.right || !owner_->visible() ||
        owner_->show_state() == platform::ShowState::minimised) {
        hide();
        return;
    }
    if (!panel_) {
        panel_ = platform::OverlayPanel::create(*owner_, *this);
        // Nothing has been kept yet and panel_ is still null, so the next show tries again.
        if (!panel_) {
            return;
        }
        // The new panel hasn't seen the pointer, so no hover or tracking may carry over from an
        // earlier one.
        close_hover_ = false;
        action_hover_ = false;
        tracking_ = false;
        notice_.text.clear();
    }
    notice_ = notice;
    owner_rect_ = layout.window;
    // Subtracting the top left corner turns owner pixels into the toast's own: with the toast at x
    // 269, a close button at 501 moves to 232.
    const std::int32_t dx = -layout.window.left;
    const std::int32_t dy = -layout.window.top;
    layout_ = {{0, 0, layout.window.width(), layout.window.height()},
               moved(layout.text, dx, dy),
               moved(layout.close, dx, dy),
               moved(layout.action, dx, dy)};
    font_ = font;
    dark_ = dark;
    dpi_ = dpi;
    right_to_left_ = right_to_left;
    // The outline depends on size and dpi only, so a toast that merely moved keeps it. place reads
    // width_ and height_, so these must be updated before it runs.
    if (layout.window.width() != width_ || layout.window.height() != height_ || dpi != region_dpi_) {
        width_ = layout.window.width();
        height_ = layout.window.height();
        region_dpi_ = dpi;
        panel_->set_corner_radius(scale_length(8, dpi));
    }
    place();
    panel_->invalidate();
}

// Right to left, the distance to the client's right edge becomes the left position: in a client
// 801 wide, a toast from 269 to 531 goes to 270.
void Toast::place()
{
    if (!panel_ || owner_ == nullptr) {
        return;
    }
    const std::int32_t x = right_to_left_ ? owner_->client_width() - owner_rect_.right : owner_rect_.left;
    panel_->place({x, owner_rect_.top, width_, height_});
}

void Toast::hide()
{
    // The panel goes with the notice, so that nothing of it stays among the window's widgets.
    panel_.reset();
    notice_ = {};
    close_hover_ = false;
    action_hover_ = false;
    // The owner was told 0 when the pointer came in, so it gets the matching 1 here. Clearing
    // tracking_ afterwards keeps repeated hides from posting it again.
    if (tracking_) {
        tell(1);
    }
    tracking_ = false;
}

// Unlike hide, this posts nothing to the owner, which also makes it the one the destructor uses.
void Toast::destroy()
{
    panel_.reset();
    notice_ = {};
}

// Without an owner the report is dropped, and the result of the post is ignored.
void Toast::tell(std::uint64_t wparam) const
{
    if (owner_ != nullptr) {
        (void)owner_->post_target().post(owner_message_, wparam, 0);
    }
}

// Brings a pointer position into the left-to-right layout: in a toast 262 wide, x 10 becomes 252,
// inside a close button from 232 to 256.
std::int32_t Toast::mirrored_x(std::int32_t x) const
{
    return right_to_left_ ? width_ - x : x;
}

void Toast::on_mouse_move(std::int32_t x, std::int32_t y)
{
    // Only the first move after entering posts 0; tracking_ stays set until the pointer leaves or
    // the toast hides.
    if (!tracking_) {
        tracking_ = true;
        tell(0);
    }
    const std::int32_t own_x = mirrored_x(x);
    const bool close = layout_.close.contains(own_x, y);
    const bool action = !notice_.action_text.empty() && layout_.action.contains(own_x, y);
    // Moves within the same button, or outside both, cause no repaint.
    if (close != close_hover_ || action != action_hover_) {
        close_hover_ = close;
        action_hover_ = action;
        if (panel_) {
            panel_->invalidate();
        }
    }
}

void Toast::on_mouse_leave()
{
    tracking_ = false;
    if (close_hover_ || action_hover_) {
        close_hover_ = false;
        action_hover_ = false;
        if (panel_) {
            panel_->invalidate();
        }
    }
    tell(1);
}

// The toast stays up after a click: it only reports 2 or 3, and the owner hides it or shows
// another notice. Close is tested first, so it wins a point that lies in both.
void Toast::on_button_up(std::int32_t x, std::int32_t y)
{
    const std::int32_t own_x = mirrored_x(x);
    if (layout_.close.contains(own_x, y)) {
        tell(2);
    } else if (!notice_.action_text.empty() && layout_.action.contains(own_x, y)) {
        tell(3);
    }
}

void Toast::draw(Canvas& canvas, const ToastLayout& layout, const NoticeState& notice, const Font& font, bool dark,
                 std::int32_t dpi, bool close_hover, int pass, bool action_hover)
{
    if (layout.window.empty() || notice.text.empty()) {
        return;
    }
    const Palette& palette = theme_palette(dark);
    // Exactly 1 selects the error colours; any other value paints a plain notice.
    const bool error = notice.error == 1;
    const std::uint32_t foreground = error ? palette[56] : palette[1];
    const std::uint32_t background = error ? palette[55] : palette[3];
    const std::uint32_t border = error ? palette[56] : palette[4];
    const float unit = static_cast<float>(dpi) / 96.0f;
    // The integer division keeps borders at whole pixels: 1 at 144 dpi, 2 at 192, and never below
    // 1.
    const float border_width = std::max(static_cast<float>(dpi / 96), 1.0f);
    const bool has_action = !notice.action_text.empty() && !layout.action.empty();
    if (pass == 0) {
        // The square fill goes under the rounded one, so the corners outside the outline get the
        // background colour as well.
        canvas.fill_rect(layout.window, background);
        canvas.fill_round_rect_bordered(layout.window, 8 * unit, background, border, border_width);
        if (close_hover) {
            if (error) {
                canvas.stroke_round_rect(layout.close, 4 * unit, foreground, border_width);
            } else {
                canvas.fill_round_rect(layout.close, 4 * unit, palette[6]);
            }
        }
        if (has_action) {
            canvas.fill_round_rect_bordered(layout.action, 4 * unit, action_hover ? palette[6] : background,
                                            error ? foreground : palette[4], border_width);
        }
        // The cross is two lines, so it needs no icon font. It comes after the hover shape, which
        // would otherwise cover it.
        const float cx = static_cast<float>(layout.close.left + layout.close.right) / 2;
        const float cy = static_cast<float>(layout.close.top + layout.close.bottom) / 2;
        const float arm = 4.5f * unit;
        canvas.draw_line(cx - arm, cy - arm, cx + arm, cy + arm, foreground, 1.3f * unit);
        canvas.draw_line(cx - arm, cy + arm, cx + arm, cy - arm, foreground, 1.3f * unit);
        return;
    }
    canvas.text(layout.text, notice.text, font, foreground);
    if (has_action) {
        canvas.text_in_rect(layout.action, notice.action_text, font, foreground, TextAlign::centre, false);
    }
}

// Both passes get the same arguments, so texts land on the shapes they belong to; shapes go first
// because the button fills would cover the texts.
void Toast::paint_into(platform::DrawingSurface& surface) const
{
    if (width_ <= 0 || height_ <= 0 || notice_.text.empty()) {
        return;
    }
    Canvas canvas(surface, width_, right_to_left_);
    draw(canvas, layout_, notice_, font_, dark_, dpi_, close_hover_, 0, action_hover_);
    canvas.end();
    draw(canvas, layout_, notice_, font_, dark_, dpi_, close_hover_, 1, action_hover_);
}

// Uses the panel's own paint path, so the current hover state is in the picture. The result is
// empty when the image can't be created.
std::optional<platform::ImageSurface> Toast::render() const
{
    auto picture = platform::ImageSurface::create(width_, height_);
    if (picture) {
        paint_into(picture->drawing());
    }
    return picture;
}

}  // namespace zephrakon::window
