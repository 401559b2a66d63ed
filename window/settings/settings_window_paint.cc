// The settings window's layout pass and its painting: the navigation column, the current page and
// the notice line.
#include <algorithm>
#include <cmath>

#include "window/settings/page_painting.h"
#include "window/settings/settings_window.h"
#include "window/shell/notices.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::Rect;

namespace {

// The page icons on a 16-unit grid: lines and rounded rectangles.
struct IconPen {
    window::Canvas& canvas;
    float x;
    float y;
    float unit;
    std::uint32_t colour;
    float width;
    void line(float x1, float y1, float x2, float y2) const
    {
        canvas.draw_line(x + x1 * unit, y + y1 * unit, x + x2 * unit, y + y2 * unit, colour, width);
    }
    void box(float left, float top, float right, float bottom, float radius) const
    {
        Rect rect{static_cast<std::int32_t>(x + left * unit), static_cast<std::int32_t>(y + top * unit),
                  static_cast<std::int32_t>(x + right * unit), static_cast<std::int32_t>(y + bottom * unit)};
        canvas.stroke_round_rect(rect, radius * unit, colour, width);
    }
    void circle(float radius) const { canvas.stroke_circle(x + 8 * unit, y + 8 * unit, radius * unit, colour, width); }
    // Half of an ellipse around (8, middle) as a line of short segments: the lower half when `lower`.
    void half_ellipse(float middle, float across, float high, bool lower) const
    {
        constexpr int Segments = 12;
        constexpr float Pi = 3.14159265f;
        const float sign = lower ? 1.0f : -1.0f;
        for (int k = 0; k < Segments; ++k) {
            const float from = Pi * static_cast<float>(k) / Segments;
            const float to = Pi * static_cast<float>(k + 1) / Segments;
            line(8 + across * std::cos(from), middle + sign * high * std::sin(from), 8 + across * std::cos(to),
                 middle + sign * high * std::sin(to));
        }
    }
};

void paint_page_icon(const IconPen& pen, std::uint8_t page)
{
    switch (page) {
    case 0:
        pen.circle(4.5f);
        pen.circle(1.6f);
        for (int spoke = 0; spoke < 8; ++spoke) {
            const float angle = static_cast<float>(spoke) * 0.785398f;
            pen.line(8 + 4.5f * std::cos(angle), 8 + 4.5f * std::sin(angle), 8 + 7 * std::cos(angle),
                     8 + 7 * std::sin(angle));
        }
        break;
    case 1:
        pen.box(2, 2, 14, 7, 1);
        pen.box(2, 9, 14, 14, 1);
        break;
    case 2:
        // Code brackets: PHP.
        pen.line(6, 4, 2, 8);
        pen.line(2, 8, 6, 12);
        pen.line(10, 4, 14, 8);
        pen.line(14, 8, 10, 12);
        break;
    case 3:
        // A padlock: the web ports and HTTPS.
        pen.box(3, 7, 13, 14, 1.5f);
        pen.line(5, 7, 5, 4.5f);
        pen.line(5, 4.5f, 6.5f, 2.5f);
        pen.line(6.5f, 2.5f, 9.5f, 2.5f);
        pen.line(9.5f, 2.5f, 11, 4.5f);
        pen.line(11, 4.5f, 11, 7);
        pen.line(8, 9.5f, 8, 11.5f);
        break;
    case 4:
        // A cylinder: the database servers.
        pen.half_ellipse(4, 5, 1.8f, false);
        pen.half_ellipse(4, 5, 1.8f, true);
        pen.half_ellipse(8, 5, 1.8f, true);
        pen.half_ellipse(12, 5, 1.8f, true);
        pen.line(3, 4, 3, 12);
        pen.line(13, 4, 13, 12);
        break;
    case 5:
        // A feather: the Apache HTTP Server.
        pen.line(4, 12, 6, 7);
        pen.line(6, 7, 10, 3);
        pen.line(10, 3, 13.5f, 2.5f);
        pen.line(13.5f, 2.5f, 13, 6);
        pen.line(13, 6, 9, 10);
        pen.line(9, 10, 4, 12);
        pen.line(2, 14, 10, 6);
        break;
    case 6:
        pen.line(1.5f, 3, 6, 3);
        pen.line(6, 3, 7.5f, 5);
        pen.box(1, 5, 15, 14, 1.5f);
        break;
    case 7:
        pen.box(4, 1, 15, 11, 1.5f);
        pen.box(1, 5, 12, 15, 1.5f);
        break;
    default:
        pen.box(2, 2, 14, 14, 2);
        break;
    }
}

}  // namespace

std::int32_t SettingsWindow::nav_width() const
{
    return (width_ < scale(760) ? scale(168) : scale(220)) + scale(8);
}

void SettingsWindow::relayout()
{
    if (!exists())
        return;
    auto* page = current();
    auto lay_out = [&] {
        nav_rects_.clear();
        for (std::size_t k = 0; k < pages_.size(); ++k) {
            auto top = scale(8) + scale(38) * static_cast<std::int32_t>(k);
            nav_rects_.push_back({scale(8), top, nav_width() - scale(16), top + scale(36)});
        }
        PageArea area{nav_width(), std::max(nav_width() + scale(200), width_ - scale(24)), scale(4) - scroll_};
        auto bottom = page != nullptr ? page->layout(area) : area.top;
        extent_ = bottom + scroll_ + scale(8);
    };
    lay_out();
    auto most = std::max(0, extent_ - height_);
    if (most < scroll_) {
        scroll_ = most;
        lay_out();
    }
    focus_order_.clear();
    for (const auto& entry : pages_)
        focus_order_.push_back({item_kind::nav, entry->number(), -1});
    if (page != nullptr)
        page->items(focus_order_);
    keep_focus();
    scroll_bar_.layout({0, 0, width_, height_}, extent_, scroll_, dpi_);
    update_item_tooltip();
}

Rect SettingsWindow::item_rect(const SettingsItem& item) const
{
    if (item.kind == item_kind::nav) {
        for (std::size_t k = 0; k < pages_.size() && k < nav_rects_.size(); ++k) {
            if (pages_[k]->number() == item.index)
                return nav_rects_[k];
        }
        return {};
    }
    auto* page = current();
    return page != nullptr ? page->item_rect(item) : Rect{};
}

std::string SettingsWindow::element_id(const SettingsItem& item) const
{
    if (item.kind == item_kind::nav)
        return plain_item_id(item);
    auto* page = current();
    return page != nullptr ? page->element_id(item) : std::string();
}

bool SettingsWindow::focus_ring_visible(const SettingsItem& item) const
{
    return focus_ring_ && has_keyboard_focus() && focus_ >= 0 &&
        focus_ < static_cast<std::int32_t>(focus_order_.size()) && focus_order_[focus_] == item;
}

void SettingsWindow::paint(platform::NativeWindow& window)
{
    width_ = window.client_width();
    height_ = window.client_height();
    auto* surface = window.paint_surface();
    if (surface != nullptr && width_ > 0 && height_ > 0) {
        auto layout = window::Toast::measure(measure_, notice_, fonts_.regular13, width_, height_ - scale(16), dpi_,
                                             right_to_left_);
        toast_.show(notice_, layout, fonts_.regular13, dark_, dpi_, right_to_left_);
        window::Canvas canvas(*surface, width_, right_to_left_);
        canvas.fill_rect({0, 0, width_, height_}, palette()[0]);
        paint_navigation(canvas, 0);
        paint_page(canvas, 0);
        canvas.end();
        paint_navigation(canvas, 1);
        paint_page(canvas, 1);
    }
    refresh_access_tree();
}

void SettingsWindow::paint_navigation(window::Canvas& canvas, int pass)
{
    const auto& colours = palette();
    for (std::size_t k = 0; k < pages_.size() && k < nav_rects_.size(); ++k) {
        const auto& rect = nav_rects_[k];
        auto number = pages_[k]->number();
        SettingsItem item{item_kind::nav, number, -1};
        bool selected = number == current_;
        if (pass == 1) {
            Rect label{rect.left + scale(38), rect.top, rect.right - scale(8), rect.bottom};
            canvas.text_in_rect(label, ui_text(language_, pages_[k]->title()),
                                selected ? fonts_.semibold14 : fonts_.regular14, colours[1], window::TextAlign::start,
                                false);
            continue;
        }
        if (selected) {
            canvas.fill_round_rect(rect, scale_f(4), colours[29]);
            canvas.fill_round_rect({rect.left, rect.top + scale(10), rect.left + scale(3), rect.bottom - scale(10)},
                                   scale_f(1.5f), colours[11]);
        } else if (hot_ == item) {
            canvas.fill_round_rect(rect, scale_f(4), colours[6]);
        }
        IconPen pen{canvas,
                    static_cast<float>(rect.left + scale(12)),
                    static_cast<float>((rect.top + rect.bottom) / 2 - scale(8)),
                    scale_f(1),
                    colours[1],
                    scale_f(1.3f)};
        paint_page_icon(pen, number);
        if (focus_ring_visible(item))
            paint_focus_ring(canvas, *this, rect);
    }
}

void SettingsWindow::paint_page(window::Canvas& canvas, int pass)
{
    auto* page = current();
    Rect area{nav_width() - scale(4), 0, width_, height_};
    if (pass == 0) {
        canvas.set_clip(area);
        if (page != nullptr)
            page->paint_shapes(canvas);
        scroll_bar_.paint(canvas, palette());
        canvas.reset_clip();
        return;
    }
    canvas.push_clip(area);
    if (page != nullptr)
        page->paint_texts(canvas);
    canvas.restore();
}

}  // namespace zephrakon::window
