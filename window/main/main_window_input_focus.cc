// Where the main window's keyboard focus is among its drawn parts, and how Tab, the search line
// and a screen reader's focus action move it.
#include <algorithm>

#include "window/main/main_window.h"

namespace zephrakon::window {

// Collects what Tab can stop at now. It isn't const because counting the panel's stops may need a
// fresh layout.
FocusStops MainWindow::focus_stops()
{
    FocusStops stops;
    stops.update_bar = !update_bar_.bar().buttons().empty();
    const bool panel = panel_.shown();
    // In the narrow layout the panel covers the list.
    stops.list = !list_.rows().empty() && !(panel && !is_wide(panel_.frame()));
    if (panel) {
        // After a change of selection the layout still belongs to the former project, and its
        // focus order would give the wrong number of stops.
        if (panel_.layout().name != panel_.selected() && window_)
            panel_.build_layout();
        stops.panel = static_cast<int>(panel_.focus_order().size());
    }
    if (shared_.present())
        stops.shared = static_cast<int>(shared_.focus_order().size());
    stops.new_project = snapshot_.state == window::ConnectionState::connected;
    return stops;
}

// The first part found with focus wins, so the order decides if two of them hold it. The list is
// the answer when none does, also while the keyboard is in the search line.
FocusPlace MainWindow::focus_place()
{
    if (top_focus_ == HitKind::new_project)
        return {FocusStop::new_project, 0};
    if (top_focus_ == HitKind::settings)
        return {FocusStop::settings, 0};
    if (update_bar_.bar().focused() != UpdateButton::none)
        return {FocusStop::update_bar, 0};
    if (panel_.shown() && panel_.focus_index() >= 0)
        return {FocusStop::panel, panel_.focus_index()};
    if (shared_.focused() && shared_.present())
        return {FocusStop::shared, shared_.focus_index()};
    return {FocusStop::list, 0};
}

HitTarget MainWindow::focused_part()
{
    auto place = focus_place();
    switch (place.stop) {
    case FocusStop::new_project:
        return {HitKind::new_project, -1, {}};
    case FocusStop::settings:
        return {HitKind::settings, -1, {}};
    case FocusStop::update_bar:
        // The cast works only while UpdateButton's values equal the matching HitKind values;
        // focus_target casts the other way.
        return {static_cast<HitKind>(update_bar_.bar().focused()), -1, {}};
    case FocusStop::panel: {
        auto order = panel_.focus_order();
        // The panel's parts may have become fewer since the index was set; an index past the end
        // gives an empty target.
        if (place.index >= static_cast<int>(order.size()))
            return {};
        const auto& hit = order[static_cast<std::size_t>(place.index)];
        return {static_cast<HitKind>(hit.kind), hit.index, panel_.selected()};
    }
    case FocusStop::shared: {
        auto order = shared_.focus_order();
        // This must come before the clamp: an empty order would give it the bounds 0 and -1, which
        // std::clamp doesn't allow. Otherwise an index of 4 among 3 parts becomes 2.
        if (order.empty())
            return {};
        auto at = std::clamp(place.index, 0, static_cast<int>(order.size()) - 1);
        return {static_cast<HitKind>(order[static_cast<std::size_t>(at)]), -1, {}};
    }
    default:
        return {};
    }
}

// The panel moves from its own index, so its Tab key is used only when that index is the one in
// from. In the other cases, or if the panel declines the key, the focus is placed by
// move_focus_to.
void MainWindow::tab_focus(const FocusPlace& from, bool backwards)
{
    auto to = next_focus_place(focus_stops(), from, backwards);
    // Within the panel its own keys move the focus: they also put the keyboard into a PHP line.
    if (from.stop == FocusStop::panel && to.stop == FocusStop::panel && panel_.focus_index() == from.index &&
        panel_.key(platform::VK_TAB))
        return;
    move_focus_to(to, backwards);
}

// Called before a part is given the focus, so that one part at most holds it. The list's
// focused_row and the search control are left alone.
void MainWindow::clear_part_focus()
{
    top_focus_ = HitKind::nothing;
    shared_.drop_focus();
    panel_.set_focus_index(-1);
    (void)update_bar_.bar().focus_on(UpdateButton::none);
}

void MainWindow::move_focus_to(const FocusPlace& place, bool backwards)
{
    // Clearing comes first: afterwards it would undo the new focus. It also happens when there is
    // no window.
    clear_part_focus();
    if (!window_)
        return;
    switch (place.stop) {
    case FocusStop::search:
        if (auto* control = list_.search_line().control())
            control->focus();
        window_->invalidate();
        // Leaves early, since the lines after the switch give the keyboard to the main window and
        // would take it from the search control again.
        return;
    case FocusStop::update_bar:
        (void)update_bar_.bar().focus(backwards);
        break;
    case FocusStop::list:
        // A focused row that still exists is kept. Otherwise the selected project's row is tried,
        // then the first row.
        if (list_.focus().focused_row < 0 || list_.focus().focused_row >= static_cast<int>(list_.rows().size())) {
            if (panel_.selected().empty() || !list_.focus_row_of(panel_.selected()))
                (void)list_.focus_row_of(list_.rows().empty() ? std::string() : list_.rows().front().name);
        }
        break;
    case FocusStop::panel: {
        auto order = panel_.focus_order();
        // An index out of range leaves the panel without focus, as clear_part_focus set it.
        if (place.index >= 0 && place.index < static_cast<int>(order.size())) {
            panel_.set_focus_index(place.index);
            panel_.bring_into_view(order[static_cast<std::size_t>(place.index)]);
        }
        break;
    }
    case FocusStop::shared:
        shared_.focus_at(place.index);
        break;
    case FocusStop::new_project:
        top_focus_ = HitKind::new_project;
        break;
    case FocusStop::settings:
        top_focus_ = HitKind::settings;
        break;
    }
    list_.focus().focus_marks = true;
    window_->focus();
    window_->invalidate();
}

void MainWindow::focus_list_from_search()
{
    if (!window_)
        return;
    window_->focus();
    clear_part_focus();
    // Entering the list with no focused row starts at row 0; with no rows at all the focus goes to
    // the shared card, if it is present.
    if (list_.focus().focused_row < 0 && !list_.rows().empty()) {
        list_.focus().focused_row = 0;
    } else if (list_.rows().empty() && shared_.present()) {
        shared_.focus_at(0);
    }
    list_.focus().focus_marks = true;
    window_->invalidate();
}

void MainWindow::focus_target(const HitTarget& target)
{
    const auto kind = target.kind;
    if (kind >= HitKind::update_notes && kind <= HitKind::update_now) {
        clear_part_focus();
        // The list's focused row is given up only if the bar accepted the button.
        if (update_bar_.bar().focus_on(static_cast<UpdateButton>(kind)))
            list_.focus().focused_row = -1;
    } else if (kind >= HitKind::panel_first && kind <= HitKind::panel_last) {
        auto order = panel_.focus_order();
        auto found = std::find(order.begin(), order.end(), PanelHit{static_cast<PanelHitKind>(kind), target.index});
        // The target has to name the selected project, so one made before the selection changed
        // can't focus a part of another project's panel.
        if (panel_.shown() && target.name == panel_.selected() && found != order.end()) {
            clear_part_focus();
            // The position in the focus order is the index the panel expects: the third entry
            // gives 2.
            panel_.set_focus_index(static_cast<int>(found - order.begin()));
            panel_.bring_into_view(*found);
        }
    } else if (kind >= HitKind::shared_first && kind <= HitKind::shared_last) {
        auto order = shared_.focus_order();
        auto found = std::find(order.begin(), order.end(), static_cast<SharedHitKind>(kind));
        if (found != order.end()) {
            clear_part_focus();
            shared_.focus_at(static_cast<int>(found - order.begin()));
            list_.focus().focused_row = -1;
        }
    } else if (kind == HitKind::new_project || kind == HitKind::settings) {
        clear_part_focus();
        top_focus_ = kind;
    } else if (kind == HitKind::row && list_.focus_row_of(target.name)) {
        clear_part_focus();
    }
    // Reached also when no branch matched: the part focus then stays where it was, and only the
    // marks and the keyboard come to the window.
    list_.focus().focus_marks = true;
    window_->focus();
    window_->invalidate();
}

}  // namespace zephrakon::window
