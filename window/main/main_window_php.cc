// The main window's side of the project panel's PHP tab: its hooks to the worker, the question
// and the edit lines, its elements' commands and menus, and the edit lines' place.
#include <algorithm>

#include "platform/ui/popup_menu.h"
#include "platform/ui/window_messages.h"
#include "window/main/main_window.h"
#include "window/servers/php_page.h"
#include "window/shell/project_dialogs.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;
using window::UiTextId;

PhpTabHooks MainWindow::php_hooks()
{
    PhpTabHooks hooks;
    hooks.read_card = [this](const std::string& series, const std::string& name) {
        if (worker_)
            worker_->get_php(series, name);
    };
    hooks.save = [this](const std::string& name, nlohmann::json params) {
        if (worker_)
            worker_->set_project_php(name, std::move(params));
    };
    hooks.ask = [this](const std::string& question) {
        auto text = [this](UiTextId id) { return std::string(window::ui_text(language_, id)); };
        auto answer = ask_question(window_.get(), right_to_left_, text(UiTextId::zephrakon_settings), question,
                                   text(UiTextId::php_save), text(UiTextId::dont_save), text(UiTextId::wizard_cancel));
        return static_cast<SaveAnswer>(std::min<std::uint8_t>(answer, 2));
    };
    hooks.make_box = [this](EditBox& box, std::int32_t id) {
        if (!window_ || !window_->exists())
            return;
        box.create(*window_, id, fonts_.regular13, right_to_left_,
                   [this, id](std::uint64_t key) { return php_edit_key(id, key); });
        box.set_state(theme_palette(dark_)[2]);
        if (auto* control = box.control())
            control->set_text_colour(theme_palette(dark_)[1]);
    };
    hooks.focus_window = [this] {
        if (window_)
            window_->focus();
    };
    return hooks;
}

bool MainWindow::leave_php_tab(bool asking, const LeaveAction& action)
{
    bool quit_now = false;
    bool left = php_.leave(asking, action, language_, snapshot_.state == window::ConnectionState::connected, quit_now);
    if (quit_now) {
        quit();
        return false;
    }
    if (left) {
        php_layout_ = {};
        panel_focus_ = is_wide(panel_frame()) ? -1 : 0;
        layout();
    }
    if (window_)
        window_->invalidate();
    return left;
}

void MainWindow::open_php_tab()
{
    const auto* project = selected_project();
    if (project == nullptr || php_.active())
        return;
    php_.open(*project, snapshot_.installed_runtimes, snapshot_.state == window::ConnectionState::connected, language_);
    layout();
    if (window_)
        window_->invalidate();
}

void MainWindow::php_command(const HitTarget& target)
{
    if (!php_.active() || target.name != selected_)
        return;
    switch (static_cast<PanelHitKind>(target.kind)) {
    case PanelHitKind::php_settings:
        if (!php_.series().empty()) {
            open_settings();
            if (auto* settings = settings_window())
                window::show_php_defaults(*settings, php_.series());
        }
        break;
    case PanelHitKind::php_change:
        if (!php_.saving())
            show_extensions_menu();
        break;
    case PanelHitKind::php_line:
        if (target.index >= 0) {
            auto line = static_cast<std::size_t>(target.index);
            auto* box = php_.box_at(line);
            if (box != nullptr && box->control() != nullptr)
                box->control()->focus();
            else if (box == nullptr && !php_.saving())
                show_ini_choice_menu(line);
        }
        break;
    case PanelHitKind::php_reset:
        php_.reset();
        break;
    case PanelHitKind::php_discard:
        php_.discard();
        break;
    case PanelHitKind::php_save:
        (void)php_.save(snapshot_.state == window::ConnectionState::connected, language_);
        break;
    default:
        break;
    }
    layout();
    if (window_)
        window_->invalidate();
}

void MainWindow::show_extensions_menu()
{
    auto name = selected_;
    while (php_.active() && selected_ == name && php_.card() != nullptr && !php_.card()->extensions_fixed) {
        auto rows = php_extension_rows(*php_.card());
        std::vector<MenuEntry> entries;
        for (std::size_t at = 0; at < rows.size(); ++at) {
            bool on = edited_extension_on(php_.card(), php_.edits(), rows[at].name);
            entries.push_back({choice_id(at), rows[at].name, !rows[at].missing || on, on, false, nullptr});
        }
        const auto& button = php_layout_.change;
        auto x = right_to_left_ ? metrics_.width - button.right : button.left;
        hover_ = {};
        auto chosen = chosen_index(popup_menu(*window_, entries, x, button.bottom, right_to_left_), rows.size());
        if (!chosen || !php_.active() || selected_ != name)
            return;
        // The menu opens again with the new marks, so several extensions can be switched in a row.
        php_.toggle_extension(rows[*chosen].name);
        layout();
        window_->invalidate();
        (void)window_->render();
    }
}

void MainWindow::show_ini_choice_menu(std::size_t line)
{
    if (line >= php_.line_names().size() || line >= php_layout_.line_boxes.size())
        return;
    const auto& name = php_.line_names()[line];
    std::vector<std::string> choices{"", "On", "Off"};
    auto current = php_.line_value(line);
    if (!current.empty() && std::find(choices.begin(), choices.end(), current) == choices.end())
        choices.push_back(current);
    const auto* card = php_.card();
    auto found = card != nullptr ? card->ini.find(name) : std::map<std::string, std::string>::const_iterator{};
    auto fallback = card != nullptr && found != card->ini.end() ? found->second : std::string("?");
    std::vector<MenuEntry> entries;
    for (std::size_t at = 0; at < choices.size(); ++at) {
        auto text = choices[at].empty() ? window::ui_text_format(language_, UiTextId::project_php_default, {fallback})
                                        : choices[at];
        entries.push_back({choice_id(at), text, true, choices[at] == current, false, nullptr});
    }
    const auto& box = php_layout_.line_boxes[line];
    auto x = right_to_left_ ? metrics_.width - box.right : box.left;
    hover_ = {};
    auto chosen = chosen_index(popup_menu(*window_, entries, x, box.bottom, right_to_left_), choices.size());
    if (chosen && php_.active())
        php_.choose_line_value(line, choices[*chosen]);
    window_->invalidate();
}

void MainWindow::on_php_edit(std::int32_t control_id, std::uint32_t notification)
{
    auto line = php_.line_of_control(control_id);
    auto* box = line ? php_.box_at(*line) : nullptr;
    if (box == nullptr)
        return;
    if (notification == EN_CHANGE) {
        if (box->setting_text())
            return;
        php_.line_typed(*line, box->text());
    } else if (notification == EN_SETFOCUS) {
        auto order = panel_focus();
        PanelHit hit{PanelHitKind::php_line, static_cast<int>(*line)};
        auto found = std::find(order.begin(), order.end(), hit);
        if (found != order.end())
            panel_focus_ = static_cast<int>(found - order.begin());
        scroll_panel_into_view(hit);
    } else {
        return;
    }
    if (window_)
        window_->invalidate();
}

bool MainWindow::php_edit_key(std::int32_t control_id, std::uint64_t key)
{
    if (!window_)
        return true;
    if (key == VK_ESCAPE) {
        (void)window_->post_target().post(PhpEscapeMessage, 0, 0);
        return true;
    }
    if (key != VK_TAB)
        return true;
    if (modifier_held(VK_CONTROL)) {
        (void)window_->post_target().post(PhpTabSwitchMessage, modifier_held(VK_SHIFT) ? 0 : 1, 0);
        return true;
    }
    // Tab leaves the line as if it had been pressed on the line's element.
    auto line = php_.line_of_control(control_id);
    auto order = panel_focus();
    if (line) {
        auto found = std::find(order.begin(), order.end(), PanelHit{PanelHitKind::php_line, static_cast<int>(*line)});
        if (found != order.end())
            panel_focus_ = static_cast<int>(found - order.begin());
    }
    window_->focus();
    (void)panel_key(VK_TAB);
    return true;
}

void MainWindow::place_php_edits()
{
    bool shown = php_.active() && panel_shown() && current_tab_ == PanelTab::php;
    if (shown)
        build_panel_layout();
    const auto& viewport = panel_layout_.viewport;
    for (std::size_t line = 0; line < php_.line_names().size(); ++line) {
        auto* box = php_.box_at(line);
        if (box == nullptr)
            continue;
        if (!shown || line >= php_layout_.line_boxes.size()) {
            box->place({}, 0, 0, false);
            continue;
        }
        const auto& rect = php_layout_.line_boxes[line];
        box->place_clipped(window_pixels(metrics_, rect, right_to_left_), metrics_.s(8), metrics_.s(20), !rect.empty(),
                           viewport.top, viewport.bottom);
    }
}

}  // namespace zephrakon::window
