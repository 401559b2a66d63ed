// WizardWindow as screen readers read it: its labels, buttons, check boxes and progress bar as
// the elements of the drawing area, each answered from the page as it is now.
#include <charconv>

#include "core/encodings/text_direction.h"
#include "setup/wizard_window.h"

namespace zephrakon::setup {

namespace {

using namespace platform;

// Answers a screen reader's questions from the live page and reports changes back to it. A
// control's element id is its position in controls_, so it holds only until the page is rebuilt;
// control_of turns it back into the control for the other methods. Questions are answered at once
// from the fields that painting uses, while act and focus only post a message that window_proc
// handles later. report_access runs after a paint, compares the page with the copy kept in
// reported_ and raises the differences.
constexpr std::string_view PartPrefix = "part-";
constexpr std::string_view ProgressId = "progress";

// Fractions are dropped, not rounded: a left edge at 10.7 becomes 10.
PixelRect pixels(const SurfaceRect& rect)
{
    return {int(rect.x), int(rect.y), int(rect.width), int(rect.height)};
}

// The order matters, as a Control carries a font and a button kind whatever its own kind is: the
// button kind may count only once check boxes and labels are ruled out.
AccessibleRole role_of(bool label, bool check, ButtonKind button, LabelFont font)
{
    if (check)
        return AccessibleRole::check_box;
    if (label)
        return font == LabelFont::heading ? AccessibleRole::heading : AccessibleRole::label;
    return button == ButtonKind::link ? AccessibleRole::link : AccessibleRole::push_button;
}

}  // namespace

// The number must use up the rest of the id: part-2 gives controls_[2], while a bare part-,
// part-2x, a number too large or an index past the page gives null. The pointer lasts only until
// controls_ changes.
const WizardWindow::Control* WizardWindow::control_of(std::string_view id) const
{
    if (!id.starts_with(PartPrefix))
        return nullptr;
    id.remove_prefix(PartPrefix.size());
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), index);
    if (error != std::errc() || end != id.data() + id.size() || index >= controls_.size())
        return nullptr;
    return &controls_[index];
}

// Controls come first and the bar last, so positions in this list match those in controls_;
// report_access uses them as child indexes.
std::vector<std::string> WizardWindow::access_ids() const
{
    std::vector<std::string> ids;
    for (std::size_t index = 0; index < controls_.size(); ++index)
        ids.push_back(std::string(PartPrefix) + std::to_string(index));
    if (progress_rect_)
        ids.emplace_back(ProgressId);
    return ids;
}

std::optional<AccessibleNode> WizardWindow::node(std::string_view id)
{
    AccessibleNode node;
    const WizardFrame look = frame();
    // The empty id is the root, the drawing area itself; its size is zero while there is no
    // window.
    if (id.empty()) {
        node.name = texts_.title;
        node.rect = {0, 0, window_ ? window_->client_width() : 0, window_ ? window_->client_height() : 0};
        return node;
    }
    if (id == ProgressId && progress_rect_) {
        node.role = AccessibleRole::progress_bar;
        node.rect = pixels(look.place(*progress_rect_));
        // Told as a percentage: a progress_ of 0.25 reads as 25.
        node.range_value = progress_ * 100;
        return node;
    }
    const Control* control = control_of(id);
    if (control == nullptr)
        return std::nullopt;
    const bool label = control->kind == Control::Kind::label;
    const bool check = control->kind == Control::Kind::check;
    node.role = role_of(label, check, control->button, control->font);
    // The painted text keeps its direction marks (a path reads left to right in an Arabic
    // sentence); a screen reader gets the bare words, or it spells the marks out.
    node.name = core::strip_bidi_controls(control->text);
    node.rect = pixels(look.place(control->rect));
    node.heading_level = node.role == AccessibleRole::heading ? 1 : 0;
    node.enabled = label || control->enabled;
    node.focusable = control->takes_focus();
    // focused_ keeps its value when the window loses the keyboard, so the window's own focus has
    // to count too.
    node.focused = node.focusable && focused_ == control->id && window_ && window_->has_focus();
    node.clickable = !label;
    node.checkable = check;
    node.checked = check && control->checked;
    return node;
}

std::vector<std::string> WizardWindow::children(std::string_view id)
{
    return id.empty() ? access_ids() : std::vector<std::string>{};
}

std::optional<std::string> WizardWindow::parent(std::string_view id)
{
    if (control_of(id) != nullptr || (id == ProgressId && progress_rect_))
        return std::string();
    return std::nullopt;
}

std::optional<std::string> WizardWindow::at_point(int x, int y)
{
    const WizardFrame look = frame();
    // Backwards, so where controls overlap the one added last, which is painted on top, wins.
    // Right and bottom edges are exclusive, so touching controls don't both claim a pixel.
    for (std::size_t index = controls_.size(); index-- > 0;) {
        const SurfaceRect place = look.place(controls_[index].rect);
        if (x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height)
            return std::string(PartPrefix) + std::to_string(index);
    }
    return std::nullopt;
}

bool WizardWindow::act(std::string_view id, AccessibleAction action)
{
    const Control* control = control_of(id);
    if (control == nullptr || control->kind == Control::Kind::label || !control->enabled ||
        action == AccessibleAction::expand || !window_exists())
        return false;
    // Posted, so that on_button runs from the message loop and not inside the reader's call, where
    // it could rebuild the page being read. The message carries the control's id, not its index,
    // and press looks it up and checks it again; true means posted, not pressed.
    return window_->post_target().post(WizardAccessPressMessage, static_cast<std::uint64_t>(control->id), 0);
}

bool WizardWindow::focus(std::string_view id)
{
    const Control* control = control_of(id);
    if (control == nullptr || !control->takes_focus() || !window_exists())
        return false;
    return window_->post_target().post(WizardAccessFocusMessage, static_cast<std::uint64_t>(control->id), 0);
}

// Each element's signature: its role and name, then its states; a page whose roles or names
// changed is reported as new children.
void WizardWindow::report_access()
{
    // Leaves reported_ as it was, so the next report with a listener catches up on what changed
    // meanwhile.
    if (!access_ || !access_->clients_listening())
        return;
    std::vector<std::string> now;
    std::vector<std::string> ids = access_ids();
    for (const std::string& id : ids) {
        // The ids were taken from the page in this same call, so node has an answer for each and
        // the result can be dereferenced.
        const auto shown = node(id);
        // A ticked, enabled check box ends in ce0. The bar's value is cut to a whole percent, so
        // going from 42.1 to 42.9 leaves the signature the same and raises nothing.
        now.push_back(std::to_string(int(shown->role)) + '\n' + shown->name + '\n' + (shown->checked ? "c" : "") +
                      (shown->enabled ? "e" : "") + std::to_string(int(shown->range_value.value_or(0))));
    }
    // Compares up to the last line break, which leaves the states out; searching from the end
    // keeps a name with line breaks of its own whole.
    const auto same_part = [&](std::size_t index) {
        return index < reported_.size() &&
            reported_[index].substr(0, reported_[index].rfind('\n')) == now[index].substr(0, now[index].rfind('\n'));
    };
    bool same_page = reported_.size() == now.size();
    for (std::size_t index = 0; same_page && index < now.size(); ++index)
        same_page = same_part(index);
    if (!same_page) {
        for (std::size_t index = reported_.size(); index-- > 0;)
            access_->child_removed("", static_cast<std::int32_t>(index),
                                   std::string(PartPrefix) + std::to_string(index));
        for (std::size_t index = 0; index < ids.size(); ++index)
            access_->child_added("", static_cast<std::int32_t>(index), ids[index]);
    } else {
        for (std::size_t index = 0; index < now.size(); ++index) {
            if (now[index] == reported_[index])
                continue;
            const auto shown = node(ids[index]);
            if (shown->range_value) {
                access_->value_changed(ids[index]);
                continue;
            }
            // The signature only tells that some state changed, not which, so both are sent.
            access_->state_changed(ids[index], AccessibleState::checked, shown->checked);
            access_->state_changed(ids[index], AccessibleState::enabled, shown->enabled);
        }
    }
    reported_ = std::move(now);
    // Comes after the children, so that new elements are announced before one of them is given the
    // focus. A focus of 0 is remembered but raises nothing.
    if (focused_ != reported_focus_) {
        reported_focus_ = focused_;
        for (std::size_t index = 0; index < controls_.size(); ++index)
            if (controls_[index].id == focused_ && focused_ != 0)
                access_->focus_changed(std::string(PartPrefix) + std::to_string(index));
    }
}

}  // namespace zephrakon::setup
