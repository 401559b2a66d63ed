// The settings window's pointer and keyboard: hover, press, the focus order, page switching by
// Ctrl+Tab and scrolling.
#include <algorithm>

#include "platform/ui/window_messages.h"
#include "window/settings/settings_window.h"

namespace zephrakon::window {

using namespace platform;

std::int32_t SettingsWindow::mirrored(std::int32_t x) const
{
    return right_to_left_ ? width_ - 1 - x : x;
}

SettingsItem SettingsWindow::hit_test(std::int32_t x, std::int32_t y) const
{
    if (scroll_bar_.hit(x, y))
        return {};
    for (const auto& item : focus_order_) {
        if (item_rect(item).contains(x, y))
            return item;
    }
    return {};
}

std::int64_t SettingsWindow::on_input_message(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam)
{
    auto x = mirrored(point_x(lparam));
    auto y = point_y(lparam);
    switch (message) {
    case WM_MOUSEMOVE:
        on_mouse_move(x, y);
        return 0;
    case WM_LBUTTONDOWN:
        on_button_down(x, y);
        return 0;
    case WM_LBUTTONUP:
        on_button_up(x, y);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (focus_ring_) {
            focus_ring_ = false;
            repaint();
        }
        return 0;
    case WM_MOUSELEAVE:
        if (scroll_bar_.take_hover() || hot_ != SettingsItem{}) {
            hot_ = {};
            repaint();
        }
        return 0;
    case WM_MOUSEWHEEL: {
        auto delta = static_cast<std::int16_t>(high_word(wparam));
        scroll_to(scroll_ - scale(48) * delta / 120);
        return 0;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        if (live_ != nullptr)
            scroll_bar_.cancel(*live_);
        return 0;
    case WM_KEYDOWN:
        on_key_down(static_cast<std::uint32_t>(wparam), (lparam & (1 << 30)) != 0);
        return 0;
    default:
        return 0;
    }
}

void SettingsWindow::on_mouse_move(std::int32_t x, std::int32_t y)
{
    if (scroll_bar_.on_mouse_move(*live_, x, y)) {
        repaint();
        return;
    }
    if (scroll_bar_.mode() == window::ScrollBar::Mode::dragging)
        return;
    auto item = hit_test(x, y);
    live_->set_cursor(item.kind != item_kind::none ? CursorKind::hand : CursorKind::arrow);
    if (item != hot_) {
        hot_ = item;
        update_item_tooltip();
        repaint();
    }
}

void SettingsWindow::update_item_tooltip()
{
    auto* page = current();
    std::string text = page != nullptr && hot_.kind != item_kind::nav ? page->item_tooltip(hot_) : std::string();
    platform::PixelRect rect{};
    if (!text.empty()) {
        auto item = item_rect(hot_);
        auto left = right_to_left_ ? width_ - item.right : item.left;
        rect = {left, item.top, item.width(), item.height()};
    }
    if (live_ == nullptr || (text == tooltip_ && rect == tooltip_rect_))
        return;
    tooltip_ = std::move(text);
    tooltip_rect_ = rect;
    live_->set_tooltip(1, rect, tooltip_);
}

void SettingsWindow::on_button_down(std::int32_t x, std::int32_t y)
{
    if (focus_ring_) {
        focus_ring_ = false;
        repaint();
    }
    if (scroll_bar_.on_mouse_down(*live_, x, y)) {
        repaint();
        return;
    }
    live_->focus();
    pressed_ = hit_test(x, y);
    live_->set_capture();
}

void SettingsWindow::on_button_up(std::int32_t x, std::int32_t y)
{
    if (scroll_bar_.on_mouse_up(*live_)) {
        repaint();
        return;
    }
    live_->release_capture();
    auto item = hit_test(x, y);
    auto pressed = pressed_;
    pressed_ = {};
    if (item != pressed || item.kind == item_kind::none)
        return;
    auto found = std::find(focus_order_.begin(), focus_order_.end(), item);
    if (found != focus_order_.end())
        focus_ = static_cast<std::int32_t>(found - focus_order_.begin());
    focus_ring_ = false;
    run_item(item);
}

void SettingsWindow::run_item(const SettingsItem& item)
{
    if (item.kind == item_kind::nav) {
        if (item.index >= 0 && item.index <= 255)
            open_page(static_cast<std::uint8_t>(item.index));
    } else if (auto* page = current()) {
        page->command(item);
    }
    repaint();
}

void SettingsWindow::move_focus(std::int32_t index)
{
    // The user chose where the focus is: an element that went away no longer calls it back.
    focus_memory_.lost.clear();
    focus_ = index;
    focus_ring_ = true;
    if (index >= 0 && index < static_cast<std::int32_t>(focus_order_.size())) {
        scroll_item_into_view(focus_order_[index]);
        // An item that owns an edit line hands the keyboard to it, its text selected for typing over.
        auto* line = current() != nullptr ? current()->item_line(focus_order_[index]) : nullptr;
        if (line != nullptr && line->control() != nullptr) {
            line->control()->focus();
            line->control()->select_all();
        }
    }
    repaint();
}

void SettingsWindow::step_focus(bool backwards)
{
    auto count = static_cast<std::int32_t>(focus_order_.size());
    if (count > 0)
        move_focus(focus_ < 0 ? (backwards ? count - 1 : 0) : (focus_ + (backwards ? count - 1 : 1)) % count);
}

void SettingsWindow::focus_edit(std::int32_t control_id)
{
    // A click into a line moves the window's focus there, so the next Tab goes on from the line.
    auto* page = current();
    for (std::size_t at = 0; page != nullptr && at < focus_order_.size(); ++at) {
        const auto* line = page->item_line(focus_order_[at]);
        if (line != nullptr && line->control_id() == control_id && focus_ != static_cast<std::int32_t>(at)) {
            focus_memory_.lost.clear();
            focus_ = static_cast<std::int32_t>(at);
            repaint();
            return;
        }
    }
}

void SettingsWindow::switch_page_by_key(bool backwards)
{
    if (pages_.empty())
        return;
    auto at =
        std::find_if(pages_.begin(), pages_.end(), [this](const auto& page) { return page->number() == current_; });
    auto position = static_cast<std::int32_t>(at - pages_.begin());
    auto count = static_cast<std::int32_t>(pages_.size());
    auto target = (position + (backwards ? count - 1 : 1)) % count;
    open_page(pages_[target]->number());
    if (current_ == pages_[target]->number()) {
        focus_ = target;
        focus_ring_ = true;
        if (!live_->has_focus())
            live_->focus();
        repaint();
    }
}

void SettingsWindow::on_key_down(std::uint32_t key, bool repeat)
{
    if (repeat && (key == VK_SPACE || key == VK_RETURN))
        return;
    auto count = static_cast<std::int32_t>(focus_order_.size());
    bool shift = modifier_held(VK_SHIFT);
    switch (key) {
    case VK_TAB:
        if (modifier_held(VK_CONTROL) && !modifier_held(VK_MENU))
            switch_page_by_key(shift);
        else
            step_focus(shift);
        return;
    case VK_UP:
        if (count > 0)
            move_focus(std::max(focus_ - 1, 0));
        return;
    case VK_DOWN:
        if (count > 0)
            move_focus(std::min(focus_ + 1, count - 1));
        return;
    case VK_RETURN:
    case VK_SPACE:
        if (focus_ >= 0 && focus_ < count)
            run_item(focus_order_[focus_]);
        return;
    case VK_ESCAPE:
        if (!notice_.text.empty() && notice_.error == 1)
            clear_notice();
        else
            (void)close(false);
        return;
    case VK_PRIOR:
    case VK_NEXT: {
        auto step = std::max(scale(48), height_ - scale(48));
        scroll_to(scroll_ + (key == VK_PRIOR ? -step : step));
        return;
    }
    case VK_HOME:
        scroll_to(0);
        return;
    case VK_END:
        scroll_to(extent_);
        return;
    case VK_F1 + 4:
        if (auto* page = current())
            page->reload();
        return;
    default:
        return;
    }
}

void SettingsWindow::scroll_to(std::int32_t position)
{
    position = std::clamp(position, 0, std::max(0, extent_ - height_));
    if (position == scroll_)
        return;
    scroll_ = position;
    relayout();
    repaint();
}

void SettingsWindow::scroll_item_into_view(const SettingsItem& item)
{
    if (item.kind == item_kind::nav)
        return;
    scroll_rect_into_view(item_rect(item));
}

void SettingsWindow::scroll_rect_into_view(const window::Rect& rect)
{
    if (rect.empty())
        return;
    if (rect.top < scale(8))
        scroll_to(scroll_ - (scale(8) - rect.top));
    else if (rect.bottom > height_ - scale(8))
        scroll_to(scroll_ + rect.bottom - (height_ - scale(8)));
}

bool SettingsWindow::has_keyboard_focus() const
{
    return live_ != nullptr && live_->has_focus();
}

}  // namespace zephrakon::window
