/*
 * Moves the wizard through choosing a template, naming the project, picking versions and making
 * it, by changing one state value and then asking the host to redraw. Clicks arrive through
 * activate and keys through key; both end in the same primary, back and close steps. The template
 * list and the offered runtimes are rebuilt from the window's snapshot, so on_snapshot must run
 * after the snapshot is replaced. What can be focused or tabbed to comes from the last layout
 * handed in, so a stale layout gives stale items.
 */
#include "window/wizard/wizard_flow.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "client/runtime_offers.h"
#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"
#include "window/wizard/template_versions.h"

namespace zephrakon::window {

// Calls the host's language at once, so the host must be able to answer before the flow is built.
WizardFlow::WizardFlow(WizardHost& host, const Snapshot& snapshot)
    : host_(host)
    , snapshot_(snapshot)
{
    on_snapshot();
}

void WizardFlow::on_snapshot()
{
    // The list is replaced whole while state_.card stays as it was, so the index may now name
    // another template or lie past the end. Users of the index therefore check its range, and
    // take_name also compares ids.
    templates_ = read_templates(snapshot_.templates, host_.language());
    // A refresh that failed carries no list; the versions offered before still hold.
    if (snapshot_.runtime_list && client::read_runtime_offers(*snapshot_.runtime_list).has_list)
        offered_ = read_offered_runtimes(*snapshot_.runtime_list);
}

bool WizardFlow::has_versions_step() const
{
    // From the versions step on, the menus that take_name stored decide, so a later snapshot can't
    // change the step count under the user. Before that the answer is worked out anew for the
    // selected card.
    if (state_.step == WizardStep::versions || state_.step == WizardStep::making)
        return !state_.menus.empty();
    if (state_.card >= templates_.size())
        return false;
    // Takes the same arguments as the call in take_name, so the primary button's wording agrees
    // with whether a versions step really follows.
    return !template_version_menus(templates_[state_.card], snapshot_.installed_runtimes, offered_, host_.language(),
                                   snapshot_.template_defaults)
                .empty();
}

WizardInputs WizardFlow::inputs() const
{
    // The first two are pointers into this flow: use the result at once, as its flags are copies
    // that don't follow later changes.
    return {&state_, &templates_, has_versions_step(), busy(), snapshot_.create_job.state};
}

void WizardFlow::open_wizard()
{
    if (!host_.connected() || busy())
        return;
    // Every opening starts from the default state: an earlier folder, card or version pick isn't
    // carried over.
    state_ = WizardState{};
    state_.open = true;
    layout_ = {};
    // A loaded list is reused; an empty or failed one is asked for again.
    if (!snapshot_.templates_loaded || !snapshot_.templates_error.empty() || templates_.empty())
        host_.list_templates();
    host_.list_runtimes();
    host_.show_name_field(false);
    host_.relayout();
}

void WizardFlow::close()
{
    const auto& job = snapshot_.create_job;
    std::string made;
    // Read before the state is reset, because the step is needed. The job record can be left from
    // an earlier creation, so "done" counts only in the making step; without that test, cancelling
    // a fresh wizard would select an old project.
    if (state_.step == WizardStep::making && job.state == "done")
        made = job.project;
    state_ = WizardState{};
    layout_ = {};
    host_.show_name_field(false);
    host_.focus_window();
    if (!made.empty())
        host_.select_made_project(made);
    host_.relayout();
}

void WizardFlow::primary()
{
    switch (state_.step) {
    case WizardStep::template_choice:
        choose_template();
        break;
    case WizardStep::name_and_folder:
        take_name();
        break;
    case WizardStep::versions:
        create();
        break;
    // Nothing to advance to: activate and key close the wizard themselves in this step instead of
    // calling here.
    case WizardStep::making:
        break;
    }
}

void WizardFlow::choose_template()
{
    if (state_.card >= templates_.size())
        return;
    const auto& chosen = templates_[state_.card];
    // Picks are kept by menu key, and another template may use the same key for a different list
    // of choices. Going back and choosing the same template again keeps them.
    if (chosen.id != state_.template_id)
        state_.choices.clear();
    state_.template_id = chosen.id;
    state_.studio = chosen.studio;
    state_.step = WizardStep::name_and_folder;
    state_.focus = {};
    // Only an empty folder gets the default, so one picked with browse survives a trip back to the
    // templates.
    if (state_.folder.empty())
        state_.folder = new_project_folder(snapshot_);
    host_.set_name_text(propose_project_name(chosen, snapshot_.projects));
    // The order matters: the field is shown, relayout moves it to its box, and only then does it
    // get the keyboard. back does the same.
    host_.show_name_field(true);
    host_.relayout();
    host_.focus_name_field();
}

void WizardFlow::take_name()
{
    auto name = host_.name_text();
    if (!valid_project_name(name) || state_.folder.empty()) {
        host_.show_error(ui_text(host_.language(), UiTextId::lower_case_letters_digits_not));
        host_.focus_name_field();
        return;
    }
    state_.name = name;
    // A snapshot may have replaced the list while the name was being typed. If the card no longer
    // holds the chosen template, the step stays where it is.
    if (state_.card >= templates_.size() || templates_[state_.card].id != state_.template_id)
        return;
    // The menus are stored once here; on_snapshot doesn't touch them, so menu and choice indexes
    // stay valid through the later steps.
    state_.menus = template_version_menus(templates_[state_.card], snapshot_.installed_runtimes, offered_,
                                          host_.language(), snapshot_.template_defaults);
    state_.step = WizardStep::versions;
    state_.focus = {};
    host_.show_name_field(false);
    host_.focus_window();
    // create asks for the relayout itself, so only the other branch does it here.
    if (state_.menus.empty())
        create();  // nothing to choose: the project is made at once
    else
        host_.relayout();
}

void WizardFlow::create()
{
    // A parent folder that isn't there yet is made; when that fails the service's job says why.
    std::filesystem::path parent(state_.folder);
    std::error_code error;
    // The error_code overloads keep a file system failure from throwing. A relative folder is
    // passed on untouched.
    if (parent.is_absolute() && !std::filesystem::exists(parent, error))
        std::filesystem::create_directories(parent, error);
    std::map<std::string, std::optional<std::string>> versions;
    // A menu whose pick is out of range, such as one without choices, adds no entry. With three
    // choices, the menu's own at 0 and a user's pick of 2, the value sent is that of choices[2].
    for (std::size_t i = 0; i < state_.menus.size(); ++i) {
        const auto& menu = state_.menus[i];
        auto pick = shown_pick(i);
        if (pick < menu.choices.size())
            versions[menu.key] = menu.choices[pick].value;
    }
    // The menus are left in place: back and has_versions_step still read them in the making step.
    state_.step = WizardStep::making;
    state_.focus = {};
    host_.dismiss_error();
    host_.create_project(state_.template_id, state_.name, state_.folder, versions);
    host_.relayout();
}

void WizardFlow::back()
{
    state_.focus = {};
    auto step = state_.step;
    if (step == WizardStep::making && busy())
        return;
    // Without menus the versions step was never shown, so back from making must land on the name
    // step instead.
    if (step == WizardStep::making && !state_.menus.empty()) {
        state_.step = WizardStep::versions;
    } else if (step == WizardStep::making || step == WizardStep::versions) {
        state_.step = WizardStep::name_and_folder;
        host_.show_name_field(true);
        host_.relayout();
        host_.focus_name_field();
        return;
    } else if (step == WizardStep::name_and_folder) {
        state_.name = host_.name_text();
        state_.step = WizardStep::template_choice;
        host_.show_name_field(false);
        host_.focus_window();
    }
    host_.relayout();
}

void WizardFlow::activate(const WizardItem& item)
{
    switch (item.kind) {
    case WizardHit::card:
        state_.focus = item;
        if (item.index >= 0)
            state_.card = static_cast<std::size_t>(item.index);
        // Activating a card only selects it; going on takes the primary button or Enter.
        host_.repaint();
        break;
    case WizardHit::menu:
        if (item.index >= 0)
            open_version_menu(static_cast<std::size_t>(item.index));
        break;
    case WizardHit::browse:
        browse();
        break;
    case WizardHit::add_folder:
        // The wizard is closed and its state reset before the host starts the other flow. The
        // backup case keeps the same order.
        close();
        host_.add_existing_folder();
        break;
    case WizardHit::from_backup:
        close();
        host_.start_from_backup();
        break;
    case WizardHit::cancel:
        if (!busy())
            close();
        break;
    case WizardHit::back:
        back();
        break;
    case WizardHit::primary:
        // In the making step this button ends the wizard, and close works out from the job whether
        // there is a project to select.
        if (state_.step != WizardStep::making)
            primary();
        else if (!busy())
            close();
        break;
    default:
        break;
    }
}

void WizardFlow::browse()
{
    auto picked = host_.pick_folder(ui_text(host_.language(), UiTextId::made));
    if (picked && !picked->empty())
        state_.folder = *picked;
    // Gives the keyboard back after the picker: to the window if the drawn browse button had the
    // focus, otherwise to the name field.
    if (state_.step == WizardStep::name_and_folder) {
        if (focused_item().kind == WizardHit::browse)
            host_.focus_window();
        else
            host_.focus_name_field();
    }
    host_.repaint();
}

std::size_t WizardFlow::shown_pick(std::size_t menu) const
{
    // Zero here doesn't mean a valid entry, and a stored pick isn't checked either, so callers
    // compare the result with the menu's choices.size().
    if (menu >= state_.menus.size())
        return 0;
    const auto& row = state_.menus[menu];
    auto found = state_.choices.find(row.key);
    return found != state_.choices.end() ? found->second : row.chosen;
}

void WizardFlow::open_version_menu(std::size_t menu)
{
    if (menu >= state_.menus.size() || menu >= layout_.menu_boxes.size())
        return;
    auto picked = host_.pick_version(menu, state_.menus[menu], shown_pick(menu));
    // The menu's loop may have let a snapshot in that closed or moved the wizard.
    if (picked && state_.open && state_.step == WizardStep::versions && menu < state_.menus.size() &&
        *picked < state_.menus[menu].choices.size())
        state_.choices[state_.menus[menu].key] = *picked;
    host_.repaint();
}

std::vector<WizardItem> WizardFlow::items() const
{
    std::vector<WizardItem> items;
    const auto& l = layout_;
    // All cards together are one tab stop, and the arrow keys move within it. The index is capped
    // to the cards that fit: with card 7 selected and four laid out, the item is card 3.
    if (state_.step == WizardStep::template_choice && !l.cards.empty())
        items.push_back({WizardHit::card, static_cast<int>(std::min(state_.card, l.cards.size() - 1))});
    if (state_.step == WizardStep::name_and_folder) {
        items.push_back({WizardHit::name, -1});
        if (!l.browse.empty())
            items.push_back({WizardHit::browse, -1});
    }
    if (state_.step == WizardStep::versions) {
        for (std::size_t i = 0; i < l.menu_boxes.size(); ++i)
            items.push_back({WizardHit::menu, static_cast<int>(i)});
    }
    // This is the tab order after the step's own items. focused_item relies on primary being last
    // and on the card, name or first menu being in front.
    const std::pair<const Rect*, WizardHit> buttons[] = {{&l.add_folder, WizardHit::add_folder},
                                                         {&l.from_backup, WizardHit::from_backup},
                                                         {&l.cancel, WizardHit::cancel},
                                                         {&l.back, WizardHit::back},
                                                         {&l.primary, WizardHit::primary}};
    for (const auto& [rect, kind] : buttons) {
        if (!rect->empty())
            items.push_back({kind, -1});
    }
    return items;
}

WizardItem WizardFlow::focused_item() const
{
    auto all = items();
    if (all.empty())
        return {};
    const auto& focus = state_.focus;
    // A card focus matches whichever card is current, since items may have capped the index and an
    // exact comparison would then fail.
    if (focus.kind == WizardHit::card && all.front().kind == WizardHit::card)
        return all.front();
    // Any other stored focus holds only while its item is still shown; otherwise the step's
    // default below applies.
    if (focus.kind != WizardHit::card && std::find(all.begin(), all.end(), focus) != all.end())
        return focus;
    switch (state_.step) {
    case WizardStep::name_and_folder:
    case WizardStep::versions:
        return all.front();
    case WizardStep::making:
        return all.back().kind == WizardHit::primary ? all.back() : WizardItem{};
    case WizardStep::template_choice:
        break;
    }
    return all.front().kind == WizardHit::card ? all.front() : WizardItem{};
}

void WizardFlow::tab(bool backwards)
{
    auto all = items();
    if (all.empty())
        return;
    // The name field is a real control and can take the keyboard without state_.focus knowing, so
    // the host is asked first.
    WizardItem current = host_.name_field_focused() ? WizardItem{WizardHit::name, -1} : focused_item();
    auto n = all.size();
    auto found = std::find(all.begin(), all.end(), current);
    std::size_t next = backwards ? n - 1 : 0;
    if (found != all.end()) {
        auto p = static_cast<std::size_t>(found - all.begin());
        // Adding n before subtracting keeps the unsigned value from wrapping: with four items,
        // back from 0 gives (0 + 4 - 1) % 4 = 3, and forward from 3 gives 0.
        next = backwards ? (p + n - 1) % n : (p + 1) % n;
    }
    focus_item(all[next], true);
}

void WizardFlow::focus_item(const WizardItem& item, bool show_cue)
{
    state_.focus = item;
    if (item.kind == WizardHit::card && item.index >= 0)
        state_.card = static_cast<std::size_t>(item.index);
    // The other items are drawn, not controls, so the window itself must hold the keyboard for
    // them.
    if (item.kind == WizardHit::name)
        host_.focus_name_field();
    else
        host_.focus_window();
    if (show_cue)
        host_.show_focus_cues();
    host_.repaint();
}

void WizardFlow::key(WizardKey key)
{
    auto focused = focused_item();
    // Depends on the order of the WizardHit values: Enter presses whatever lies from browse to
    // primary, while on other items it goes on to the next step.
    bool button = focused.kind >= WizardHit::browse && focused.kind <= WizardHit::primary;
    switch (key) {
    case WizardKey::tab:
    case WizardKey::back_tab:
        tab(key == WizardKey::back_tab);
        break;
    case WizardKey::enter:
        if (button)
            activate(focused);
        else if (state_.step != WizardStep::making)
            primary();
        else if (!busy())
            close();
        break;
    case WizardKey::escape:
        if (!busy())
            close();
        break;
    case WizardKey::space:
        if (focused.kind == WizardHit::menu && focused.index >= 0)
            open_version_menu(static_cast<std::size_t>(focused.index));
        else if (focused.kind != WizardHit::card && focused.kind != WizardHit::none)
            activate(focused);
        break;
    case WizardKey::f4:
        if (focused.kind == WizardHit::menu && focused.index >= 0)
            open_version_menu(static_cast<std::size_t>(focused.index));
        break;
    // Only the four arrow keys get here.
    default:
        move_card(key);
        break;
    }
}

void WizardFlow::move_card(WizardKey key)
{
    if (state_.step != WizardStep::template_choice || templates_.empty())
        return;
    // Signed, so that a step above the first card becomes negative and is clamped instead of
    // wrapping.
    auto last = static_cast<std::int64_t>(templates_.size()) - 1;
    auto at = std::min(static_cast<std::int64_t>(state_.card), last);
    std::int64_t columns = std::max(1, layout_.columns);
    // In a right-to-left language the cards run the other way, so the right arrow goes to the
    // previous one.
    std::int64_t forward = is_rtl(host_.language()) ? -1 : 1;
    if (key == WizardKey::up)
        at -= columns;
    else if (key == WizardKey::down)
        at += columns;
    else if (key == WizardKey::right)
        at += forward;
    else
        at -= forward;
    // With six cards in four columns, down from card 3 gives 7 and lands on 5; up from card 1
    // gives -3 and lands on 0.
    at = std::clamp<std::int64_t>(at, 0, last);
    state_.card = static_cast<std::size_t>(at);
    state_.focus = {WizardHit::card, static_cast<int>(at)};
    host_.show_focus_cues();
    host_.repaint();
}

}  // namespace zephrakon::window
