// The main window's side of the project panel's PHP tab: its hooks to the worker, the question
// and the edit lines, its elements' commands and menus, and the edit lines' place.
#include <algorithm>

#include "platform/ui/popup_menu.h"
#include "platform/ui/window_messages.h"
#include "window/main/main_messages.h"
#include "window/main/main_panel.h"
#include "window/panel/project_menu.h"
#include "window/servers/php_page.h"
#include "window/shell/save_question.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;
using window::UiTextId;

// The hooks capture the panel and look up the worker, window, language and palette at each call,
// so a change of these needs no new hooks. The panel must outlive whatever holds them.
PhpTabHooks MainPanel::php_hooks()
{
    PhpTabHooks hooks;
    // Without a worker nothing is asked and the hook returns 0 in place of the worker's own
    // result; save below does the same.
    hooks.read_card = [this](const std::string& series, const std::string& name) -> std::uint64_t {
        auto* worker = view_.worker();
        return worker != nullptr ? worker->get_php(series, name) : 0;
    };
    hooks.save = [this](const std::string& name, nlohmann::json params) -> std::uint64_t {
        auto* worker = view_.worker();
        return worker != nullptr ? worker->set_project_php(name, std::move(params)) : 0;
    };
    hooks.ask = [this](const std::string& question) {
        auto text = [this](UiTextId id) { return std::string(window::ui_text(view_.language(), id)); };
        auto answer = ask_question(view_.native(), view_.right_to_left(), text(UiTextId::zephrakon_settings), question,
                                   text(UiTextId::php_save), text(UiTextId::dont_save), text(UiTextId::wizard_cancel));
        // Folds an answer above 2 to 2, so the cast only ever sees 0, 1 or 2: a 1 stays 1, a 5
        // becomes 2.
        return static_cast<SaveAnswer>(std::min<std::uint8_t>(answer, 2));
    };
    hooks.make_box = [this](EditBox& box, std::int32_t id) {
        // The box needs a live window as its parent. Without one no control is made, which is why
        // php_command tests control() for null before it focuses a line.
        if (!view_.native() || !view_.native()->exists())
            return;
        // The key handler keeps the control's id rather than a line number; php_edit_key looks the
        // line up from it when a key arrives.
        box.create(*view_.native(), id, view_.fonts().regular13, view_.right_to_left(),
                   [this, id](std::uint64_t key) { return php_edit_key(id, key); });
        box.set_state(theme_palette(view_.dark())[2]);
        if (auto* control = box.control())
            control->set_text_colour(theme_palette(view_.dark())[1]);
    };
    hooks.focus_window = [this] {
        if (view_.native())
            view_.native()->focus();
    };
    return hooks;
}

// Lets php_ decide whether the tab may be left and clears the panel's own state when it was. The
// result is true only when the tab was left and no quit came of it.
bool MainPanel::leave_php_tab(bool asking, const LeaveAction& action)
{
    bool quit_now = false;
    // quit_now is filled in by leave(), so it can be read only after the call.
    bool left = php_.leave(asking, action, view_.language(),
                           view_.snapshot().state == window::ConnectionState::connected, quit_now);
    if (quit_now) {
        // Quitting goes before left: the caller gets false, and no relayout or repaint follows for
        // a window that is on its way out.
        hooks_.quit();
        return false;
    }
    if (left) {
        // The layout goes with the tab, so positions of lines that are no longer there aren't used
        // again.
        php_layout_ = {};
        // focus_ is an index into focus_order(), and an index taken among the tab's elements means
        // nothing after it closes. It starts again at -1, no element, in a wide frame and at 0,
        // the first, in a narrow one.
        focus_ = is_wide(frame()) ? -1 : 0;
        hooks_.relayout();
    }
    view_.invalidate();
    return left;
}

void MainPanel::open_php_tab()
{
    // A tab that is already open is left as it is, so a second call can't replace it and its
    // edits.
    const auto* project = selected_project();
    if (project == nullptr || php_.active())
        return;
    php_.open(*project, view_.snapshot().installed_runtimes,
              view_.snapshot().state == window::ConnectionState::connected, view_.language());
    hooks_.relayout();
    view_.invalidate();
}

void MainPanel::php_command(const HitTarget& target)
{
    // The target carries the project it was made for; a command for a project that is no longer
    // selected is dropped.
    if (!php_.active() || target.name != selected_)
        return;
    switch (static_cast<PanelHitKind>(target.kind)) {
    case PanelHitKind::php_settings:
        if (!php_.series().empty())
            hooks_.open_php_defaults(php_.series());
        break;
    case PanelHitKind::php_change:
        if (!php_.saving())
            show_extensions_menu();
        break;
    case PanelHitKind::php_line:
        if (target.index >= 0) {
            auto line = static_cast<std::size_t>(target.index);
            // A line has either an edit box or, without one, a choice menu. A box whose control is
            // missing does nothing, and the menu stays shut during a save.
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
        (void)php_.save(view_.snapshot().state == window::ConnectionState::connected, view_.language());
        break;
    default:
        break;
    }
    // Reached by each accepted command, even one that changed nothing, such as a menu closed
    // without a choice.
    hooks_.relayout();
    view_.invalidate();
}

void MainPanel::show_extensions_menu()
{
    // A copy, so the name can be compared with selected_ after the menu, when another project may
    // have been selected.
    auto name = selected_;
    while (php_.active() && selected_ == name && php_.card() != nullptr && !php_.card()->extensions_fixed) {
        // Built anew for each opening and kept while the menu is up, so the chosen index still
        // names the row that was shown.
        auto rows = php_extension_rows(*php_.card());
        std::vector<MenuEntry> entries;
        for (std::size_t at = 0; at < rows.size(); ++at) {
            bool on = edited_extension_on(php_.card(), php_.edits(), rows[at].name);
            // A missing extension can be picked only while it is on: it can be switched off, but
            // once off its row is disabled. One that isn't missing can be picked either way.
            entries.push_back({choice_id(at), rows[at].name, !rows[at].missing || on, on, false, nullptr});
        }
        const auto& button = php_layout_.change;
        // Layout rectangles are unmirrored, the menu's position isn't. In a window 800 wide, a
        // button from 100 to 180 opens its menu at 800 - 180 = 620 when mirrored.
        auto x = view_.right_to_left() ? view_.metrics().width - button.right : button.left;
        hooks_.forget_hover();
        auto chosen =
            chosen_index(popup_menu(*view_.native(), entries, x, button.bottom, view_.right_to_left()), rows.size());
        if (!chosen || !php_.active() || selected_ != name)
            return;
        // The menu opens again with the new marks, so several extensions can be switched in a row.
        php_.toggle_extension(rows[*chosen].name);
        // Laid out and painted at once, because the next pass reads the button's place and opens
        // the menu again straight away.
        hooks_.relayout();
        view_.native()->invalidate();
        (void)view_.native()->render();
    }
}

void MainPanel::show_ini_choice_menu(std::size_t line)
{
    // The names and the laid-out boxes are separate lists, so the index is checked against both
    // before either is used.
    if (line >= php_.line_names().size() || line >= php_layout_.line_boxes.size())
        return;
    const auto& name = php_.line_names()[line];
    // The empty string stands for no value of the line's own, shown below as the default.
    std::vector<std::string> choices{"", "On", "Off"};
    auto current = php_.line_value(line);
    // A value outside the usual three gets its own row, so it is marked and can be kept: "1" gives
    // the default, On, Off and 1.
    if (!current.empty() && std::find(choices.begin(), choices.end(), current) == choices.end())
        choices.push_back(current);
    const auto* card = php_.card();
    // The empty iterator is only a placeholder: the next line tests card first and never compares
    // it. A card that is absent or lacks the name gives "?" as the default.
    auto found = card != nullptr ? card->ini.find(name) : std::map<std::string, std::string>::const_iterator{};
    auto fallback = card != nullptr && found != card->ini.end() ? found->second : std::string("?");
    std::vector<MenuEntry> entries;
    for (std::size_t at = 0; at < choices.size(); ++at) {
        auto text = choices[at].empty()
            ? window::ui_text_format(view_.language(), UiTextId::project_php_default, {fallback})
            : choices[at];
        entries.push_back({choice_id(at), text, true, choices[at] == current, false, nullptr});
    }
    const auto& box = php_layout_.line_boxes[line];
    auto x = view_.right_to_left() ? view_.metrics().width - box.right : box.left;
    hooks_.forget_hover();
    auto chosen =
        chosen_index(popup_menu(*view_.native(), entries, x, box.bottom, view_.right_to_left()), choices.size());
    if (chosen && php_.active())
        php_.choose_line_value(line, choices[*chosen]);
    view_.native()->invalidate();
}

void MainPanel::on_php_edit(std::int32_t control_id, std::uint32_t notification)
{
    auto line = php_.line_of_control(control_id);
    auto* box = line ? php_.box_at(*line) : nullptr;
    if (box == nullptr)
        return;
    if (notification == EN_CHANGE) {
        // Text the program puts in the box also raises a change; only what the user types may
        // become an edit.
        if (box->setting_text())
            return;
        php_.line_typed(*line, box->text());
    } else if (notification == EN_SETFOCUS) {
        // The keyboard can reach the control without the panel's own keys, by a click for
        // instance, so focus_ is moved to the line's element to match.
        auto order = focus_order();
        PanelHit hit{PanelHitKind::php_line, static_cast<int>(*line)};
        auto found = std::find(order.begin(), order.end(), hit);
        if (found != order.end())
            focus_ = static_cast<int>(found - order.begin());
        bring_into_view(hit);
    } else {
        return;
    }
    view_.invalidate();
}

bool MainPanel::php_edit_key(std::int32_t control_id, std::uint64_t key)
{
    if (!view_.native())
        return true;
    // Posted rather than handled here, so the answer to Escape runs after the edit control's key
    // handler has returned.
    if (key == VK_ESCAPE) {
        (void)view_.native()->post_target().post(PhpEscapeMessage, 0, 0);
        return true;
    }
    if (key != VK_TAB)
        return true;
    // Ctrl+Tab posts 1, Ctrl+Shift+Tab posts 0.
    if (modifier_held(VK_CONTROL)) {
        (void)view_.native()->post_target().post(PhpTabSwitchMessage, modifier_held(VK_SHIFT) ? 0 : 1, 0);
        return true;
    }
    // Tab leaves the line as if it had been pressed on the line's element.
    auto line = php_.line_of_control(control_id);
    auto order = focus_order();
    if (line) {
        auto found = std::find(order.begin(), order.end(), PanelHit{PanelHitKind::php_line, static_cast<int>(*line)});
        if (found != order.end())
            focus_ = static_cast<int>(found - order.begin());
    }
    // focus_ is already on this line and the window takes the keyboard from the edit control, so
    // the panel's Tab handling goes on from here.
    view_.native()->focus();
    (void)this->key(VK_TAB);
    return true;
}

void MainPanel::place_php_lines()
{
    bool on_tab = php_.active() && shown() && current_tab_ == PanelTab::php;
    // Brings the line boxes and the viewport up to date before they are read below.
    if (on_tab)
        build_layout();
    const auto& viewport = layout_.viewport;
    for (std::size_t line = 0; line < php_.line_names().size(); ++line) {
        auto* box = php_.box_at(line);
        if (box == nullptr)
            continue;
        // The edit controls have to be hidden one by one when the tab doesn't show, as well as a
        // box the layout has no place for.
        if (!on_tab || line >= php_layout_.line_boxes.size()) {
            box->place({}, 0, 0, false);
            continue;
        }
        const auto& rect = php_layout_.line_boxes[line];
        // The viewport's top and bottom go along so a line scrolled partly out is cut at the edge;
        // an empty rectangle hides its box.
        box->place_clipped(window_pixels(view_.metrics(), rect, view_.right_to_left()), view_.metrics().s(8),
                           view_.metrics().s(20), !rect.empty(), viewport.top, viewport.bottom);
    }
}

}  // namespace zephrakon::window
