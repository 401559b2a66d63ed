// The main window's project list: its search, rows, scroll, keyboard row and switch clicks.
#include "window/main/main_list.h"

#include <algorithm>
#include <utility>

#include "core/encodings/text_direction.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

constexpr std::uintptr_t ListBarTimer = 3;

}  // namespace

// The scroll bar's callback holds `this`, so the list must stay at one address while the bar can
// call it. The view is kept by reference and must outlive the list.
MainList::MainList(MainView& view, ListHooks hooks)
    : view_(view)
    , hooks_(std::move(hooks))
    , bar_(ListBarTimer, [this](std::int32_t offset) { set_scroll(offset); })
{
}

// Searches visible_ rather than rows_, so it works before the rows are laid out, but the indices
// must fit the current snapshot: after a new one, apply_search comes first.
int MainList::row_of(const std::string& name) const
{
    const auto& projects = view_.snapshot().projects;
    auto found =
        std::find_if(visible_.begin(), visible_.end(), [&](std::size_t at) { return projects[at].name == name; });
    return found == visible_.end() ? -1 : static_cast<int>(found - visible_.begin());
}

// Takes the name from the last layout, not from the snapshot, so it is empty before build_rows has
// run and after clear_rows.
std::string MainList::focused_name() const
{
    return focus_.focused_row >= 0 && focus_.focused_row < static_cast<int>(rows_.size())
        ? rows_[static_cast<std::size_t>(focus_.focused_row)].name
        : "";
}

void MainList::build_rows()
{
    const auto& snapshot = view_.snapshot();
    const auto& metrics = view_.metrics();
    std::vector<RowBadge> badges;
    for (auto index : visible_)
        badges.push_back(project_badge(snapshot, marks_, snapshot.projects[index], view_.language()));
    // Rows stay on show while the service isn't answering or is stopping, though changeable() then
    // refuses to alter them.
    bool listed = snapshot.projects_ok &&
        (snapshot.state == window::ConnectionState::connected ||
         snapshot.state == window::ConnectionState::not_answering ||
         snapshot.state == window::ConnectionState::stopping);
    rows_ = listed ? layout_rows(metrics, snapshot.projects, visible_, badges, scroll_, view_.measure(), view_.fonts(),
                                 view_.right_to_left())
                   : std::vector<RowLayout>{};
    bar_.layout(list_view_rect(metrics), static_cast<std::int32_t>(rows_.size()) * row_height(metrics), scroll_,
                metrics.dpi);
}

void MainList::apply_search()
{
    visible_.clear();
    if (service_ready(view_.snapshot()))
        visible_ = window::visible_rows(view_.snapshot().projects, search_text_);
    // With row 4 focused and 3 matches left the focus goes to row 2; with no matches it becomes
    // -1.
    focus_.focused_row = std::min(focus_.focused_row, static_cast<int>(visible_.size()) - 1);
    // Passing the current offset looks idle but clamps it to the new number of rows, so visible_
    // must be filled first.
    set_scroll(scroll_);
}

void MainList::on_search_changed()
{
    search_text_ = search_.text();
    scroll_ = 0;
    focus_.focused_row = -1;
    apply_search();
    // Needed even though set_scroll can repaint: with the offset already 0 it returns early, yet
    // the matches may have changed.
    view_.invalidate();
}

void MainList::set_scroll(std::int32_t offset)
{
    offset = std::clamp(offset, 0, largest_list_scroll(view_.metrics(), visible_.size()));
    if (offset == scroll_)
        return;
    scroll_ = offset;
    view_.invalidate();
}

void MainList::scroll_to_focused()
{
    const auto& metrics = view_.metrics();
    auto view = list_view_rect(metrics);
    // scroll_to_row doesn't bound its result, so it is clamped here. Setting scroll_ directly
    // requests no repaint; that is left to the caller.
    scroll_ = std::clamp(scroll_to_row(focus_.focused_row, scroll_, view.height(), row_height(metrics)), 0,
                         largest_list_scroll(metrics, visible_.size()));
}

bool MainList::focus_row_of(const std::string& name)
{
    int row = row_of(name);
    if (row < 0)
        return false;
    focus_.focused_row = row;
    scroll_to_focused();
    return true;
}

void MainList::refocus(const std::string& name)
{
    // An empty name leaves the focused index alone, while a name that is no longer shown clears it
    // to -1.
    if (!name.empty())
        focus_.focused_row = row_of(name);
}

// Returns a pointer into the view's snapshot, to be used at once and not kept. A non-null result
// also means there is a worker, which is why toggle and install_missing call it without a check.
const ProjectInfo* MainList::changeable(const std::string& name) const
{
    const auto& snapshot = view_.snapshot();
    if (snapshot.state != window::ConnectionState::connected || !view_.worker())
        return nullptr;
    for (const auto& project : snapshot.projects) {
        if (project.name == name)
            return &project;
    }
    return nullptr;
}

void MainList::toggle(const std::string& name)
{
    const auto* project = changeable(name);
    if (project == nullptr || hooks_.busy(name))
        return;
    hooks_.dismiss_error();
    // The mark changes before the request goes out, so the repaint shows the new value without
    // waiting for a reply. sent() then ties the request to that mark.
    bool on = marks_.toggle(*project);
    marks_.sent(view_.worker()->set_project_on(name, on), MarkKind::on, name);
    view_.invalidate();
}

void MainList::install_missing(const std::string& name)
{
    const auto* project = changeable(name);
    if (project == nullptr)
        return;
    auto missing = window::missing_runtimes(*project, view_.snapshot().installed_runtimes);
    // The empty test comes first so that no download mark starts when nothing is missing. When
    // start_download refuses, nothing is sent.
    if (missing.empty() || !marks_.start_download(name))
        return;
    hooks_.dismiss_error();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& runtime : missing)
        pairs.emplace_back(runtime.name, runtime.version);
    marks_.sent(view_.worker()->install_runtimes(DownloadAsker::main_window, name, std::move(pairs)),
                MarkKind::download, name);
    view_.invalidate();
}

bool MainList::make_search_line(std::int32_t control_id, const Font& font, std::function<bool(std::uint64_t)> keys)
{
    auto* window = view_.native();
    // An existing entry is left as it is, so a repeated call returns false and its `keys` are
    // ignored.
    if (!window || !window->exists() || search_.control() != nullptr)
        return false;
    search_.create(*window, control_id, font, view_.right_to_left(), std::move(keys));
    // Down and Ctrl+N are the search line's too: they lead to the list and to the wizard.
    if (auto* control = search_.control())
        control->set_takes_navigation_keys(true);
    search_.set_placeholder(window::ui_text(view_.language(), UiTextId::search_projects));
    // What screen readers call it: GTK shows them the drawn area and this line.
    if (auto* control = search_.control())
        control->set_access_name(
            core::strip_bidi_controls(window::ui_text(view_.language(), UiTextId::search_projects)));
    // A window made again gets the text typed before.
    if (!search_text_.empty())
        search_.set_text(search_text_);
    return true;
}

bool MainList::ask_search_line()
{
    if (search_asked_ || search_.control() != nullptr)
        return false;
    // Stays set until drop_search_line, so repeated paints ask only once per window.
    search_asked_ = true;
    return true;
}

void MainList::drop_search_line()
{
    if (auto* window = view_.native())
        bar_.cancel(*window);
    search_.destroy();
    // Lets the next window ask for its own search line; search_text_ is left untouched for it.
    search_asked_ = false;
}

bool MainList::hide_search(bool hidden)
{
    if (search_hidden_ == hidden)
        return false;
    // Only records the state; the entry itself changes at the next place_search_line.
    search_hidden_ = hidden;
    return true;
}

void MainList::place_search_line()
{
    const auto& metrics = view_.metrics();
    auto box = search_box_rect(metrics);
    Rect field{box.left + metrics.s(32), box.top, box.right - metrics.s(10), box.bottom};
    // The insets can use up a squeezed box: at 96 dpi a zero-width one gives a field of -42, and
    // the entry is then not shown.
    search_.place(window_pixels(metrics, field, view_.right_to_left()), 0, metrics.s(20),
                  field.width() > 0 && !search_hidden_);
}

}  // namespace zephrakon::window
