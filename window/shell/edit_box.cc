/*
 * Wraps a native one-line edit control and keeps the state around it: placeholder, key callback,
 * last place and visible band. attach starts that state afresh, so the placeholder must be set
 * after it. Without a control the methods do nothing and the text reads as empty.
 */
#include "window/shell/edit_box.h"

#include <algorithm>

namespace zephrakon::window {

void EditBox::create(platform::NativeWindow& parent, std::int32_t control_id, const Font& font, bool right_to_left,
                     KeyCallback key_callback)
{
    attach(platform::make_edit_line(parent, control_id), control_id, font, right_to_left, std::move(key_callback));
}

void EditBox::attach(std::unique_ptr<platform::EditControl> control, std::int32_t control_id, const Font& font,
                     bool right_to_left, KeyCallback key_callback)
{
    // The old control goes first, so nothing of it outlives the new callback and state.
    destroy();
    control_ = std::move(control);
    control_id_ = control_id;
    right_to_left_ = right_to_left;
    key_callback_ = std::move(key_callback);
    placeholder_.clear();
    placeholder_colour_ = 0x5F5F5F;
    setting_text_ = false;
    has_region_ = false;
    placed_ = {};
    if (!control_) {
        return;
    }
    control_->set_max_length(1000);
    // The filter holds `this`, so the box must stay at its address while the control lives.
    control_->set_key_filter([this](std::uint32_t key) { return key_callback_ && key_callback_(key); });
    set_font(font);
}

void EditBox::destroy()
{
    control_.reset();
    placeholder_.clear();
    key_callback_ = nullptr;
}

void EditBox::place(const Rect& rect, std::int32_t side_margin, std::int32_t height, bool visible)
{
    if (!control_) {
        return;
    }
    // A rectangle of 10..210 with a margin of 8 leaves 184; margins that eat the whole width hide
    // the control.
    const std::int32_t width = rect.right - 2 * side_margin - rect.left;
    if (!visible || width <= 0) {
        control_->hide();
        return;
    }
    const std::int32_t top = rect.top + (rect.height() - height) / 2;
    const Rect wanted{rect.left + side_margin, top, rect.right - side_margin, top + height};
    // Repeated layouts don't move the control again. The check for visible is needed because
    // hiding leaves placed_ as it was.
    if (wanted == placed_ && control_->visible()) {
        return;
    }
    placed_ = wanted;
    control_->place({wanted.left, wanted.top, width, height});
}

void EditBox::place_clipped(const Rect& rect, std::int32_t side_margin, std::int32_t height, bool visible,
                            std::int32_t clip_top, std::int32_t clip_bottom)
{
    if (!control_) {
        return;
    }
    if (!visible) {
        control_->hide();
        return;
    }
    const std::int32_t y = rect.top + (rect.height() - height) / 2;
    // The band counts from the control's own top: at y = 100 and height 20, a clip of 110..115
    // gives 10..15. An empty band means the box is scrolled out of view.
    const std::int32_t a = std::max(clip_top - y, 0);
    const std::int32_t b = std::min(clip_bottom - y, height);
    if (a >= b) {
        control_->hide();
        return;
    }
    place(rect, side_margin, height, visible);
    if (clip_top - y > 0 || b < height) {
        control_->set_band(platform::EditBand{a, b});
        has_region_ = true;
    } else if (has_region_) {
        // Once the box is in full view again the old band must go, or part of it would stay cut
        // off; has_region_ saves the call when no band was set.
        control_->set_band(std::nullopt);
        has_region_ = false;
    }
}

// Sends text, colour and direction together from the kept values, so set_placeholder and set_state
// can come in either order.
void EditBox::show_placeholder()
{
    if (control_) {
        control_->set_placeholder(placeholder_, placeholder_colour_, right_to_left_);
    }
}

void EditBox::set_placeholder(std::string_view text)
{
    placeholder_ = std::string(text);
    show_placeholder();
}

void EditBox::set_state(std::uint32_t colour)
{
    placeholder_colour_ = colour;
    show_placeholder();
}

// An invalid font is ignored and the control keeps the one it has.
void EditBox::set_font(const Font& font)
{
    if (control_ && font.valid()) {
        control_->set_font(font);
    }
}

void EditBox::set_masked(bool on)
{
    if (control_) {
        control_->set_masked(on);
    }
}

void EditBox::set_readonly(bool on)
{
    if (control_) {
        control_->set_read_only(on);
    }
}

void EditBox::set_text(std::string_view text)
{
    if (!control_) {
        return;
    }
    // The flag is up only during the call, which marks a change made by the program and not by
    // typing.
    setting_text_ = true;
    control_->set_text(text);
    setting_text_ = false;
}

std::string EditBox::text() const
{
    return control_ ? control_->text() : std::string();
}

}  // namespace zephrakon::window
