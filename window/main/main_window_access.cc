// The main window as screen readers reach it: the state its element tree is built from, and
// what a client's queued action does (the same as a click on the element's target).
#include <algorithm>

#include "window/main/main_window.h"

namespace zephrakon::window {

namespace access = window::access;

MainElementInputs MainWindow::element_inputs()
{
    if (metrics_.width > 0 && metrics_.height > 0)
        build_rows();
    MainElementInputs in;
    in.metrics = metrics_;
    in.snapshot = &snapshot_;
    in.banner = banner();
    in.list.view = list_view_rect(metrics_);
    in.list.rows = &list_.rows();
    in.list.projects = &snapshot_.projects;
    in.list.marks = &list_.marks();
    in.list.search_text = list_.search_text();
    if (list_.search_line().control() != nullptr && !list_.search_hidden())
        in.search_control = list_.search_line().control_id();
    in.list.language = language_;
    in.list.connected = snapshot_.state == window::ConnectionState::connected;
    in.list.service_ready = service_ready(snapshot_);
    in.list.selected = panel_.selected();
    in.notice_text = notice_.state().text;
    in.notice_error = notice_.state().error == 1;
    in.notice_action = notice_.state().action_text;
    in.toast = notice_.toast_layout();
    in.window_focused = window_has_focus();
    in.focused_row = list_.focus().focused_row;
    in.focused_part = focused_part();
    in.pages = [this](access::ElementTree& tree) {
        shared_.add_elements(tree);
        panel_.add_elements(tree);
    };
    in.update_bar = &update_bar_.bar();
    first_run_->element_inputs(in);
    if (wizard_->open()) {
        in.list.rows = nullptr;
        in.update_bar = nullptr;
        in.pages = [this](access::ElementTree& tree) { wizard_->add_elements(tree); };
    }
    return in;
}

bool MainWindow::takes_element_actions() const
{
    // A modal dialog takes the window's clicks and keys away; a client's actions go with them.
    return window_ && window_->exists() && !quitting_ && !window_->under_modal();
}

bool MainWindow::window_has_focus() const
{
    return window_ && window_->exists() && window_->has_focus();
}

void MainWindow::post_element_actions()
{
    if (window_ && window_->exists())
        (void)window_->post_target().post(ElementActionsMessage, 0, 0);
}

void MainWindow::perform_element_action(const access::UiElement& element, access::ElementAction action)
{
    const access::ElementTarget& to = element.target;
    if (to.kind == ToastCloseKind) {
        notice_event(NoticeEvent::closed);
        return;
    }
    if (to.kind == ToastActionKind) {
        (void)window_->post_target().post(ToastMessage, 3, 0);
        return;
    }
    const HitTarget target{static_cast<HitKind>(to.kind & 0xFF), to.index, to.name};
    if (first_run_->element_action(target.kind, target.index, action == access::ElementAction::focus))
        return;
    if (wizard_->element_action(target, action == access::ElementAction::focus))
        return;
    if (action == access::ElementAction::focus) {
        focus_target(target);
        return;
    }
    if (target.kind == HitKind::row) {
        if (list_.focus_row_of(target.name)) {
            list_.focus().focus_marks = false;
            select_project(target.name);
            window_->invalidate();
        }
        return;
    }
    // Toggle, select, expand and the scroll actions all act as a click on the target.
    activate(target);
}

}  // namespace zephrakon::window
