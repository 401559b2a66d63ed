/*
 * Holds a setup window and the controls of its current page, which are plain records and not
 * native widgets, apart from the text views. A page is made by rebuild_page, which empties the
 * lists, lets build_page fill them through the add functions and then picks the focus. Later
 * changes to a label, a control or the progress alter the record and ask for a repaint. Positions
 * are kept in 96-dpi units and turned into pixels through frame(), so scale, mirroring and theme
 * are read afresh each time. Most calls allow for a window that is not there yet or is already
 * closed.
 */
#include "setup/wizard_window.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/window_messages.h"

namespace zephrakon::setup {

namespace {

using namespace platform;

int scaled(int units, int dpi)
{
    // Adding 48, half of 96, rounds to the nearest pixel: 580 units at 110 dpi is 664.58 and gives
    // 665. The wider type keeps the product from overflowing.
    return static_cast<int>((static_cast<long long>(units) * dpi + 48) / 96);
}

}  // namespace

WizardWindow::WizardWindow(SetupLanguage language, WizardTexts texts)
    : language_(language)
    , texts_(std::move(texts))
{
}

WizardWindow::~WizardWindow()
{
    // Set before the teardown, so code that runs during it can tell that the window is going away.
    closing_ = true;
    // The text views and the accessible surface were made from *window_, so they go before it.
    views_.clear();
    access_.reset();
    window_.reset();
}

base::Result<void> WizardWindow::create_window(const std::optional<std::pair<int, int>>& position)
{
    WindowOptions options;
    options.title = texts_.title;
    options.width = WindowUnitsWide;
    options.height = WindowUnitsHigh;
    options.role = "setup";
    // On failure this returns the error, and window_ stays empty.
    ZEPH_TRY(auto window, NativeWindow::create(*this, options));
    window_ = std::move(window);
    window_->set_access_name(texts_.title);
    access_ = AccessibleSurface::create(*window_, *this);
    // Sized before the placement is read, because the centring below needs the final size.
    fit_to_dpi();
    const PixelRect area = window_->work_area();
    const PixelRect frame = window_->placement();
    if (position)
        window_->move_to(position->first, position->second);
    else if (area.width > 0 && area.height > 0)
        window_->move_to(area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) / 2);
    // The page is built before the window is shown, so it doesn't come up empty.
    rebuild_page();
    window_->show(ShowState::normal);
    window_->focus();
    return {};
}

void WizardWindow::fit_to_dpi()
{
    const int dpi = window_->dpi();
    const int width = scaled(WindowUnitsWide, dpi);
    const int height = scaled(WindowUnitsHigh, dpi);
    window_->set_min_size(width, height);
    window_->resize(width, height);
}

// True means that this call closed the window. It is false both when there was none and when it
// still exists after the close call.
bool WizardWindow::request_close()
{
    if (!window_exists())
        return false;
    window_->close();
    return !window_exists();
}

void WizardWindow::bring_to_front()
{
    if (!window_exists())
        return;
    window_->show(ShowState::normal);
    window_->focus();
}

void WizardWindow::close_soon()
{
    // The close waits in the message queue, so a button handler can call this and finish its work
    // on the window first.
    if (window_exists())
        (void)window_->post_target().post(WizardCloseSoonMessage, 0, 0);
}

void WizardWindow::on_close()
{
    if (loop_ != nullptr)
        loop_->quit();
}

void WizardWindow::set_dark(bool dark)
{
    dark_ = dark;
    // A repaint alone isn't enough, as text views are given their colours when they are made.
    if (window_exists())
        rebuild_page();
}

WizardFrame WizardWindow::frame() const
{
    WizardFrame frame;
    frame.scale = window_ ? window_->dpi() / 96.0 : 1.0;
    // Before the window is laid out its client width may read 0; mirroring needs the real one.
    const int client = window_ ? window_->client_width() : 0;
    // The fallback is the nominal width at the present scale, 880 * 1.5 = 1320 at 144 dpi. A width
    // of 0 would mirror everything to negative positions.
    frame.width = client > 0 ? client : static_cast<int>(std::lround(WindowUnitsWide * frame.scale));
    frame.right_to_left = is_right_to_left(language_);
    frame.dark = dark_;
    frame.language = language_;
    return frame;
}

int WizardWindow::add_button(int id, const UnitRect& rect, std::string text, ButtonKind kind, bool enabled)
{
    Control control{Control::Kind::button, id, rect, std::move(text)};
    control.button = kind;
    control.enabled = enabled;
    controls_.push_back(std::move(control));
    // The returned index is good until the next clear_page, which empties the list.
    return static_cast<int>(controls_.size() - 1);
}

int WizardWindow::add_check(int id, const UnitRect& rect, std::string text, bool checked, bool enabled)
{
    Control control{Control::Kind::check, id, rect, std::move(text)};
    control.checked = checked;
    control.enabled = enabled;
    controls_.push_back(std::move(control));
    return static_cast<int>(controls_.size() - 1);
}

int WizardWindow::add_label(const UnitRect& rect, std::string text, LabelFont font, Ink ink, bool align_end)
{
    // Labels have id 0, which find() refuses, so they are reached by the returned index through
    // set_label_text.
    Control control{Control::Kind::label, 0, rect, std::move(text)};
    control.font = font;
    control.ink = ink;
    control.align_end = align_end;
    controls_.push_back(std::move(control));
    return static_cast<int>(controls_.size() - 1);
}

void WizardWindow::add_box(const UnitRect& rect, BoxLook look)
{
    boxes_.emplace_back(rect, look);
}

void WizardWindow::add_item(int x, int y, ItemType type)
{
    items_.push_back({x, y, type});
}

void WizardWindow::add_step_list(int top, std::span<const SetupText> rows, int current)
{
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        // Rows are 36 units apart. With current 1, the first row is done, the second in progress
        // and the rest waiting; a current at or past the end marks all of them done.
        const int y = top + 36 * index;
        add_item(324, y,
                 index < current        ? ItemType::small_done
                     : index == current ? ItemType::in_progress
                                        : ItemType::waiting);
        add_label({356, y, 844, y + 22}, std::string(text(rows[static_cast<std::size_t>(index)])),
                  index == current ? LabelFont::body_bold : LabelFont::body,
                  index > current ? Ink::later : Ink::strong);
    }
}

void WizardWindow::add_text_view(const UnitRect& rect, const std::string& text, const std::string& name)
{
    if (!window_exists())
        return;
    const WizardFrame look = frame();
    const WizardPalette& palette = wizard_palette(dark_);
    // Font, colours and direction are fixed here, so a change of theme or scale needs the view
    // made again.
    auto view = make_text_view(
        *window_, text,
        {label_font(look, LabelFont::small), palette.ink[0], palette.box_fill[0], look.right_to_left, name});
    if (!view)
        return;
    // The rectangle is kept in units beside the view, so place_views can work out its pixels
    // again.
    views_.emplace_back(std::move(view), rect);
    place_views();
}

void WizardWindow::place_views()
{
    const WizardFrame look = frame();
    for (const auto& [view, rect] : views_) {
        const SurfaceRect place = look.place(rect);
        view->place({int(place.x), int(place.y), int(place.width), int(place.height)});
    }
}

void WizardWindow::start_progress(const UnitRect& rect)
{
    progress_rect_ = rect;
    progress_ = 0;
}

void WizardWindow::set_progress(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    // Changes under a thousandth are dropped to save repaints. progress_ keeps the last accepted
    // value, so small steps add up until they pass the limit.
    if (!progress_rect_ || std::abs(value - progress_) < 0.001)
        return;
    progress_ = value;
    if (window_exists())
        window_->invalidate();
}

void WizardWindow::set_steps(std::vector<std::string> labels, int current)
{
    // This empties the page, so build_page must call it before it adds any controls.
    clear_page();
    step_labels_ = std::move(labels);
    current_step_ = current;
}

// Changes the text without moving anything; a text that may wrap to another number of lines needs
// rebuild_page. An index out of range is ignored.
void WizardWindow::set_label_text(int label, std::string text)
{
    if (label < 0 || static_cast<std::size_t>(label) >= controls_.size())
        return;
    controls_[label].text = std::move(text);
    if (window_exists())
        window_->invalidate();
}

const WizardWindow::Control* WizardWindow::find(int id) const
{
    if (id == 0)
        return nullptr;
    // The first match wins, so ids must be unique within a page.
    const auto found = std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) { return c.id == id; });
    return found == controls_.end() ? nullptr : &*found;
}

void WizardWindow::enable_control(int id, bool enabled)
{
    // The cast is sound because controls_ isn't const in this non-const method; it saves a second
    // copy of the search.
    auto* control = const_cast<Control*>(find(id));
    if (control == nullptr || control->enabled == enabled)
        return;
    control->enabled = enabled;
    if (window_exists())
        window_->invalidate();
}

bool WizardWindow::is_checked(int id) const
{
    const Control* control = find(id);
    return control != nullptr && control->kind == Control::Kind::check && control->checked;
}

bool WizardWindow::control_enabled(int id) const
{
    const Control* control = find(id);
    return control != nullptr && control->enabled;
}

int WizardWindow::focused_id() const
{
    return focused_;
}

std::vector<std::string> WizardWindow::page_texts() const
{
    std::vector<std::string> texts;
    for (const Control& control : controls_)
        texts.push_back(control.text);
    return texts;
}

std::optional<std::pair<int, int>> WizardWindow::control_centre(int id) const
{
    const Control* control = find(id);
    if (control == nullptr)
        return std::nullopt;
    // In device pixels and already mirrored, so it matches where the control is drawn.
    const SurfaceRect place = frame().place(control->rect);
    return std::pair{int(place.x + place.width / 2), int(place.y + place.height / 2)};
}

// Leaves focused_ and the step labels alone: rebuild_page needs the old focus, and set_steps
// replaces the labels itself. The default and cancel ids go back to 0, so each build has to name
// them again.
void WizardWindow::clear_page()
{
    controls_.clear();
    boxes_.clear();
    items_.clear();
    views_.clear();
    progress_rect_.reset();
    progress_ = 0;
    hovered_ = 0;
    pressed_ = 0;
    default_id_ = 0;
    cancel_id_ = 0;
}

void WizardWindow::rebuild_page()
{
    const int remembered = focused_;
    clear_page();
    // Cleared here so that a page which doesn't call set_steps has no labels left from the one
    // before.
    step_labels_.clear();
    build_page();
    const auto usable = [&](int id) {
        const Control* control = find(id);
        return control != nullptr && control->takes_focus();
    };
    // Focus stays on the same id if the new page has it and it takes focus, then tries the default
    // button, then the cancel one. The last needs just to exist, and 0 means no focus.
    if (usable(remembered))
        focused_ = remembered;
    else if (usable(default_id_))
        focused_ = default_id_;
    else if (find(cancel_id_) != nullptr)
        focused_ = cancel_id_;
    else
        focused_ = 0;
    if (window_exists())
        window_->invalidate();
}

}  // namespace zephrakon::setup
