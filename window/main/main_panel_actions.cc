// What the project panel's elements and keys do: the close button and the tabs, the open row,
// the version menus, the .env lines and phpMyAdmin, keep running and removal.
#include <algorithm>

#include "client/cms_studio.h"
#include "client/database_replies.h"
#include "client/requests.h"
#include "core/desktop/desktop_entries.h"
#include "core/encodings/text_direction.h"
#include "core/protocol/methods.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/instance_lock.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/window_messages.h"
#include "window/main/main_messages.h"
#include "window/main/main_panel.h"
#include "window/panel/panel_keys.h"
#include "window/panel/phpmyadmin_page.h"
#include "window/panel/project_menu.h"
#include "window/projects/folder_paths.h"
#include "window/projects/project_rules.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;
using window::UiTextId;

void MainPanel::press(const HitTarget& target)
{

    const auto* project = selected_project();
    if (project == nullptr || target.name != selected_)
        return;
    auto name = selected_;
    auto connected = view_.snapshot().state == window::ConnectionState::connected && view_.worker();
    switch (static_cast<PanelHitKind>(target.kind)) {
    case PanelHitKind::close:
        close();
        break;
    case PanelHitKind::link:
        open_project(OpenKind::browser);
        break;
    case PanelHitKind::tab:
        if (target.index >= 0 && target.index < static_cast<int>(layout_.tabs.size()))
            choose_tab(layout_.tabs[static_cast<std::size_t>(target.index)].second);
        break;
    case PanelHitKind::open:
        if (target.index >= 0 && target.index < static_cast<int>(layout_.open_buttons.size()))
            open_project(layout_.open_buttons[static_cast<std::size_t>(target.index)].second);
        break;
    case PanelHitKind::version:
        if (target.index >= 0)
            show_versions_menu(static_cast<std::size_t>(target.index));
        break;
    case PanelHitKind::copy_env:
        if (connected) {
            hooks_.dismiss_error();
            view_.worker()->database_login(name);
        }
        break;
    case PanelHitKind::phpmyadmin:
        open_phpmyadmin();
        break;
    case PanelHitKind::keep_running:
        hooks_.toggle_keep_running(name);
        break;
    case PanelHitKind::remove:
        hooks_.remove(name);
        break;
    default:
        php_command(target);
        break;
    }
}

void MainPanel::open_project(OpenKind kind)
{
    const auto* project = selected_project();
    if (project == nullptr)
        return;
    if (kind == OpenKind::download)
        hooks_.install_missing(project->name);
    else
        hooks_.open(kind, *project);
}

void MainPanel::switch_tab(int delta)
{
    const auto* project = selected_project();
    if (project == nullptr)
        return;
    auto tabs = project_panel_tabs(*project);
    auto n = static_cast<int>(tabs.size());
    auto found = std::find(tabs.begin(), tabs.end(), current_tab_);
    int position =
        found == tabs.end() ? ((delta % n) + n) % n : ((static_cast<int>(found - tabs.begin()) + delta) % n + n) % n;
    choose_tab(tabs[static_cast<std::size_t>(position)]);
    focus_ = 0;
    hooks_.show_focus_marks();
    view_.invalidate();
}

void MainPanel::bring_into_view(const PanelHit& hit)
{
    const auto* php = current_tab_ == PanelTab::php && php_.active() ? &php_layout_ : nullptr;
    auto rect = panel_element_rect(layout_, php, hit);
    set_scroll(scroll_into_view(rect, layout_.viewport, scroll_, view_.metrics().dpi));
}

bool MainPanel::key(std::uint32_t key)
{
    if (layout_.name != selected_ && view_.native())
        build_layout();
    auto order = focus_order();
    PanelKey input{key, modifier_held(VK_SHIFT), modifier_held(VK_CONTROL)};
    auto action = panel_key_action(order, focus_, input, view_.right_to_left(), is_wide(frame()));
    auto page = std::max(40, layout_.viewport.height() - 40);
    auto tabs = selected_project() ? project_panel_tabs(*selected_project()) : std::vector<PanelTab>{};
    switch (action) {
    case PanelKeyAction::moved: {
        const auto& hit = order[static_cast<std::size_t>(focus_)];
        bring_into_view(hit);
        if (hit.kind == PanelHitKind::php_line && hit.index >= 0) {
            auto* box = php_.box_at(static_cast<std::size_t>(hit.index));
            if (box != nullptr && box->control() != nullptr && box->control()->visible()) {
                box->control()->focus();
                box->control()->select_all();
            }
        }
        hooks_.show_focus_marks();
        break;
    }
    case PanelKeyAction::to_list:
        hooks_.show_focus_marks();
        break;
    case PanelKeyAction::to_search:
        hooks_.focus_search();
        break;
    case PanelKeyAction::activate: {
        const auto& hit = order[static_cast<std::size_t>(focus_)];
        press({static_cast<HitKind>(hit.kind), hit.index, selected_});
        break;
    }
    case PanelKeyAction::close:
        close();
        break;
    case PanelKeyAction::page_up:
    case PanelKeyAction::page_down:
        set_scroll(scroll_ + (action == PanelKeyAction::page_up ? -page : page));
        break;
    case PanelKeyAction::first_tab:
    case PanelKeyAction::last_tab:
        if (!tabs.empty())
            choose_tab(action == PanelKeyAction::first_tab ? tabs.front() : tabs.back());
        focus_ = 0;
        hooks_.show_focus_marks();
        break;
    case PanelKeyAction::scroll_top:
        set_scroll(0);
        break;
    case PanelKeyAction::scroll_bottom:
        set_scroll(layout_.content_height);
        break;
    case PanelKeyAction::previous_tab:
    case PanelKeyAction::next_tab:
        switch_tab(action == PanelKeyAction::next_tab ? 1 : -1);
        break;
    case PanelKeyAction::refresh:
        if (view_.worker())
            view_.worker()->refresh();
        break;
    default:
        return false;
    }
    view_.invalidate();
    return true;
}

}  // namespace zephrakon::window

namespace zephrakon::window {

void MainPanel::show_versions_menu(std::size_t row_index)
{
    if (row_index >= rows_.size() || row_index >= layout_.version_cells.size() || !view_.worker() ||
        view_.snapshot().state != window::ConnectionState::connected)
        return;
    auto row = rows_[row_index];
    auto name = selected_;
    const std::pair<std::string, std::string> use{name, row.key};
    bool is_pending = pending_use_.contains(use);
    auto shown = shown_use_value(row);
    std::vector<MenuEntry> entries;
    for (std::size_t at = 0; at < row.choices.size(); ++at)
        entries.push_back({choice_id(at), row.choices[at].label, true, at == shown, false, nullptr});
    const auto& box = layout_.version_cells[row_index].second;
    auto x = view_.right_to_left() ? view_.metrics().width - box.right : box.left;
    hooks_.forget_hover();
    auto chosen =
        chosen_index(popup_menu(*view_.native(), entries, x, box.bottom, view_.right_to_left()), row.choices.size());
    if (!chosen || (*chosen == shown && !(row.implicit && !is_pending)) || selected_ != name || !view_.worker())
        return;
    const auto& value = row.choices[*chosen].value;
    pending_use_[use] = value;
    hooks_.dismiss_error();
    pending_use_requests_.insert_or_assign(view_.worker()->use_version(name, row.key, value), use);
    view_.native()->invalidate();
}

void MainPanel::open_phpmyadmin()
{

    if (!view_.worker() || view_.snapshot().state != window::ConnectionState::connected || phpmyadmin_opening_ ||
        !view_.snapshot().installed_runtimes.contains("phpmyadmin"))
        return;
    hooks_.dismiss_error();
    phpmyadmin_opening_ = true;
    phpmyadmin_request_ = view_.worker()->send(
        client::requests::phpmyadmin_project_login(selected_, window::language_code(view_.language())),
        window::ServiceWorker::Repeat::not_while_out);
    view_.native()->invalidate();
}

void MainPanel::apply_phpmyadmin_results()
{
    for (const auto& result : view_.snapshot().method_results) {
        if (result.method != core::protocol::methods::PhpmyadminLogin)
            continue;
        bool ours = phpmyadmin_request_ != 0 && result.request == phpmyadmin_request_;
        if (ours) {
            phpmyadmin_opening_ = false;
            phpmyadmin_request_ = 0;
        }
        auto url = result.result && result.error.empty() ? client::read_signon_url(*result.result) : std::string();
        auto folder = runtime_folder().value_or(data_folder_.value_or(std::filesystem::temp_directory_path()));
        const base::Result<void> opened = result.error.empty()
            ? hand_over_signon(url, folder / ("zephrakon-" + instance_), open_address)
            : base::failed(result.error);
        // Another page's sign-on tells its own failures.
        if (!opened && ours)
            hooks_.notice(
                window::ui_text_format(view_.language(), UiTextId::phpmyadmin_couldnt_opened, {opened.error()}), true);
    }
}

void MainPanel::on_snapshot(Snapshot& snapshot)
{
    apply_phpmyadmin_results();
    if (!snapshot.env_lines.empty()) {
        // The lines hold a password: kept out of the clipboard's history; the copy here is wiped.
        bool copied = copy_private_text(snapshot.env_lines);
        // The settings window's Shared sites page tells its own outcome.
        bool told = hooks_.env_copied(copied);
        if (!told && copied)
            hooks_.notice(window::ui_text(view_.language(), UiTextId::env_lines_clipboard), false);
        else if (!told)
            hooks_.couldnt_open("clipboard");
    }
    for (RequestId id : view_.snapshot().done_requests) {
        auto found = pending_use_requests_.find(id);
        if (found == pending_use_requests_.end())
            continue;
        const auto use = std::move(found->second);
        pending_use_requests_.erase(found);
        if (std::none_of(pending_use_requests_.begin(), pending_use_requests_.end(),
                         [&](const auto& other) { return other.second == use; }))
            pending_use_.erase(use);
    }
    bool listed = view_.snapshot().state == window::ConnectionState::connected ||
        view_.snapshot().state == window::ConnectionState::not_answering ||
        view_.snapshot().state == window::ConnectionState::stopping;
    if (!selected_.empty() && listed && view_.snapshot().projects_ok && selected_project() == nullptr) {
        // The project is gone: its tab goes without a question.
        (void)leave_php_tab(false, {});
        close();
        return;
    }
    std::vector<std::string> notices;
    auto resumed = php_.apply_results(view_.snapshot().request_results, view_.language(), notices);
    for (const auto& notice : notices)
        hooks_.notice(notice, true);
    if (const auto* project = selected_project())
        php_.sync(*project, view_.language());
    php_.load_waiting(view_.snapshot().state == window::ConnectionState::connected);
    rebuild_rows();
    if (resumed)
        resume(*resumed);
    sync_tab();
}

void MainPanel::rename(const std::string& old_name, const std::string& new_name)
{
    php_.rename_project(old_name, new_name);
    if (selected_ == old_name) {
        selected_ = new_name;
        if (view_.worker())
            view_.worker()->select_project(new_name);
    }
    for (auto use = pending_use_.begin(); use != pending_use_.end();) {
        if (use->first.first != old_name) {
            ++use;
            continue;
        }
        auto node = pending_use_.extract(use++);
        node.key().first = new_name;
        pending_use_.insert(std::move(node));
    }
    for (auto& [id, use] : pending_use_requests_)
        if (use.first == old_name)
            use.first = new_name;
}

void MainPanel::update_tooltips()
{
    auto* window = view_.native();
    if (!window)
        return;
    // The open buttons' tools 10 to 14, one per kind: only on the General tab, and only for a
    // button wholly inside the panel's viewport; each is sent only when it changed.
    bool general = shown() && current_tab_ == PanelTab::general && layout_.name == selected_;
    for (int kind = 0; kind < 5; ++kind) {
        OpenTip wanted;
        for (const auto& [button, open] : layout_.open_buttons) {
            bool inside = button.top >= layout_.viewport.top && button.bottom <= layout_.viewport.bottom;
            if (general && inside && static_cast<int>(open) == kind) {
                wanted.rect = window_pixels(view_.metrics(), button, view_.right_to_left());
                wanted.text = open_button_text(open);
            }
        }
        auto& last = open_tips_[static_cast<std::size_t>(kind)];
        if (wanted.rect == last.rect && wanted.text == last.text)
            continue;
        last = wanted;
        window->set_tooltip(10 + kind, {wanted.rect.left, wanted.rect.top, wanted.rect.width(), wanted.rect.height()},
                            wanted.text);
    }
}

void MainPanel::wheel(std::int32_t delta)
{
    set_scroll(scroll_ - delta * view_.metrics().s(48) / 120);
}

void MainPanel::on_php_escape(int delta)
{
    focus_ = 0;
    hooks_.show_focus_marks();
    if (delta != 0)
        switch_tab(delta);
}

}  // namespace zephrakon::window
