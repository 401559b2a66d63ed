// WizardWindow's messages: painting, the pointer and the keys.
#include <algorithm>

#include "platform/ui/pango_text_measure.h"
#include "platform/ui/window_messages.h"
#include "setup/wizard_window.h"

namespace zephrakon::setup {

namespace {

using namespace platform;

// Turns window messages into page state and paints the page from that state. The pointer, Tab and
// a reader's focus request change hovered_, pressed_ and focused_ and then invalidate, so the
// change shows at the next WM_PAINT, which also reports it to screen readers. A click, a key or a
// reader's press ends in press, which calls the subclass's on_button. The fields hold control ids,
// with 0 for none, and not pointers, because a rebuild replaces the controls.
constexpr std::uint32_t WorkerMessagesEnd = 0xBFFF;

}  // namespace

std::int64_t WizardWindow::window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                       std::int64_t lparam)
{
    switch (message) {
    case WM_PAINT:
        if (window.paint_surface() != nullptr)
            paint(*window.paint_surface());
        report_access();
        return 0;
    case WM_CLOSE:
        // Nothing is destroyed here; the subclass only gives its answer, 0 when it agrees and 1
        // when it refuses.
        return may_close() ? 0 : 1;
    case WM_DESTROY:
        // Dropped first, because it must not outlive the window; a later report_access then finds
        // it null and returns.
        access_.reset();
        if (!closing_)
            on_close();
        return 0;
    case WM_SIZE:
        // A size message can come before window_ is set. Only the text views need moving, as the
        // painted controls are placed afresh at each paint.
        if (window_)
            place_views();
        return 0;
    case WM_DPICHANGED:
        if (window_) {
            // Before the rebuild, so that pages which measure their texts do it at the new scale.
            fit_to_dpi();
            rebuild_page();
        }
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
        pointer(message, lparam);
        return 0;
    case WM_KEYDOWN:
        key(static_cast<std::uint32_t>(wparam));
        return 0;
    case WizardAccessPressMessage:
        press(static_cast<int>(wparam));
        return 0;
    case WizardAccessFocusMessage:
        // Looked up again, since the page may have changed between the post and now.
        if (const Control* control = find(static_cast<int>(wparam)); control != nullptr && control->takes_focus()) {
            focused_ = control->id;
            window.focus();
            window.invalidate();
        }
        return 0;
    case WizardCloseSoonMessage:
        if (window_exists())
            window_->destroy();
        return 0;
    default:
        break;
    }
    // The window's own messages, 0xBF00 to 0xBF02, lie in this range too but are taken by the
    // cases above, so a worker can't use those numbers.
    if (message >= WM_APP && message <= WorkerMessagesEnd)
        on_worker_message(message, wparam);
    return 0;
}

// Labels are passed over, so a click on one counts as empty page. Disabled controls are still
// returned; pointer sorts them out.
int WizardWindow::control_at(std::int64_t lparam) const
{
    const WizardFrame look = frame();
    const double x = point_x(lparam);
    const double y = point_y(lparam);
    for (const Control& control : controls_) {
        if (control.kind == Control::Kind::label)
            continue;
        const SurfaceRect place = look.place(control.rect);
        if (x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height)
            return control.id;
    }
    return 0;
}

void WizardWindow::pointer(std::uint32_t message, std::int64_t lparam)
{
    const int id = message == WM_MOUSELEAVE ? 0 : control_at(lparam);
    const Control* control = find(id);
    // A disabled control counts as none for hovering, pressing and focus.
    const int usable = control != nullptr && control->enabled ? id : 0;
    if (usable != hovered_) {
        hovered_ = usable;
        window_->invalidate();
    }
    window_->set_cursor(control != nullptr && control->button == ButtonKind::link && control->enabled
                            ? CursorKind::hand
                            : CursorKind::arrow);
    if (message == WM_LBUTTONDOWN) {
        pressed_ = usable;
        window_->focus();
        if (usable != 0)
            focused_ = usable;
        window_->invalidate();
    } else if (message == WM_LBUTTONUP) {
        // Pressing needs the button to go down and up on the same control: down on 3 and up on 4
        // does nothing. pressed_ is cleared before press, because on_button may rebuild the page.
        const int was = pressed_;
        pressed_ = 0;
        window_->invalidate();
        if (was != 0 && was == usable)
            press(was);
    }
}

// Walks the enabled buttons and check boxes in the order they were added and wraps at both ends.
// With three of them, forward from the last gives (2 + 1) % 3 = 0 and back from the first gives (0
// + 3 - 1) % 3 = 2; adding the size first keeps the unsigned index from going below zero. If
// focused_ is no longer among them, it starts at the first or, going back, at the last.
void WizardWindow::move_focus(bool forward)
{
    std::vector<int> order;
    for (const Control& control : controls_)
        if (control.takes_focus())
            order.push_back(control.id);
    if (order.empty())
        return;
    const auto at = std::find(order.begin(), order.end(), focused_);
    std::size_t index = 0;
    if (at == order.end())
        index = forward ? 0 : order.size() - 1;
    else if (forward)
        index = (static_cast<std::size_t>(at - order.begin()) + 1) % order.size();
    else
        index = (static_cast<std::size_t>(at - order.begin()) + order.size() - 1) % order.size();
    focused_ = order[index];
    window_->invalidate();
}

void WizardWindow::key(std::uint32_t key)
{
    const Control* focused = find(focused_);
    const bool focus_usable = focused != nullptr && focused->takes_focus();
    switch (key) {
    case VK_TAB:
        move_focus(!modifier_held(VK_SHIFT));
        break;
    case VK_SPACE:
        if (focus_usable)
            press(focused_);
        break;
    case VK_RETURN:
        // Enter presses a focused button but doesn't toggle a focused check box; there it goes to
        // the default button, as it does with no focus.
        if (focus_usable && focused->kind == Control::Kind::button)
            press(focused_);
        else if (const Control* preset = find(default_id_); preset != nullptr && preset->enabled)
            press(default_id_);
        break;
    case VK_ESCAPE:
        if (cancel_id_ == 0)
            (void)request_close();
        else if (const Control* cancel = find(cancel_id_); cancel != nullptr && cancel->enabled)
            press(cancel_id_);
        break;
    default:
        break;
    }
}

void WizardWindow::press(int id)
{
    auto* control = const_cast<Control*>(find(id));
    if (control == nullptr || !control->enabled)
        return;
    if (control->kind == Control::Kind::check) {
        // Toggled before on_button, so the subclass's handler already reads the new state from
        // is_checked.
        control->checked = !control->checked;
        window_->invalidate();
    }
    // Last, since the subclass may rebuild the page here and leave control dangling.
    on_button(id);
}

// Paints from back to front, so the controls come last and lie over the boxes and the bar.
void WizardWindow::paint(DrawingSurface& surface)
{
    const WizardFrame look = frame();
    const WizardPalette& palette = wizard_palette(dark_);
    surface.fill_crisp_rect(std::nullopt, {0, 0, double(surface.width()), double(surface.height())}, palette.page);
    draw_side_panel(surface, look, surface.height(), texts_.tagline, texts_.version_line);
    if (!step_labels_.empty()) {
        PangoTextMeasure measure;
        draw_step_rail(surface, measure, look, step_labels_, current_step_);
    }
    const SurfaceRect rule = look.place({288, 512, WindowUnitsWide, 513});
    // The height is the scale but at least one pixel, so the line doesn't fade out: 1.5 at a scale
    // of 1.5, and 1 at 0.75.
    surface.fill_crisp_rect(std::nullopt, {rule.x, rule.y, rule.width, std::max(look.scale, 1.0)}, palette.rule);
    for (const auto& [rect, box] : boxes_)
        draw_box(surface, look, rect, box);
    if (progress_rect_)
        draw_progress(surface, look, *progress_rect_, progress_);
    for (const Item& item : items_)
        draw_item(surface, look, item.x, item.y, item.type);
    paint_controls(surface, look);
}

void WizardWindow::paint_controls(DrawingSurface& surface, const WizardFrame& look)
{
    const WizardPalette& palette = wizard_palette(dark_);
    const bool keyboard = window_ && window_->has_focus();
    for (const Control& control : controls_) {
        const bool focused = keyboard && control.id == focused_ && control.takes_focus();
        switch (control.kind) {
        case Control::Kind::button:
            draw_button(surface, look, control.rect, control.text,
                        {control.button, control.enabled, control.id == hovered_, control.id == pressed_, focused});
            break;
        case Control::Kind::check:
            draw_check_box(surface, look, control.rect, control.text, control.checked, control.enabled, focused);
            break;
        case Control::Kind::label:
            // The ink's number is the index into the palette, so the two must keep the same order.
            surface.draw_text(std::nullopt, look.place(control.rect), control.text, label_font(look, control.font),
                              palette.ink[static_cast<std::size_t>(control.ink)],
                              look.text(TextWrap::word_wrap,
                                        control.align_end ? TextHorizontal::right : TextHorizontal::left,
                                        TextVertical::top));
            break;
        }
    }
}

}  // namespace zephrakon::setup
