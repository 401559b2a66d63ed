/*
 * Keeps two copies of a project's PHP changes, the saved baseline and the edited one, and judges
 * by their difference what is unsaved. open() fills both and asks for the series' card through a
 * hook; rebuild_lines() then makes the edit boxes and fill_boxes() writes values and defaults into
 * them. Typing, choosing and toggling touch only the edited side, until save() hands the changes
 * to a hook. The editing commands do nothing while the tab is closed or a save is under way.
 */
#include "window/panel/php_tab.h"

#include <algorithm>

#include "core/encodings/text_direction.h"
#include "window/projects/project_info.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

void PhpTab::open(const window::ProjectInfo& project, const window::RuntimeInfo& installed, bool connected,
                  window::UiLanguage language)
{
    // Opening an open tab changes nothing, so unsaved edits survive; close() has to come first to
    // move to another project.
    if (active_)
        return;
    active_ = true;
    language_ = language;
    name_ = project.name;
    series_ = project_php_series(project, installed).value_or("");
    saved_ = new_php_edits(project);
    edits_ = saved_;
    new_line_.clear();
    status_.clear();
    status_error_ = false;
    problem_key_.clear();
    saving_ = false;
    // The load names tell whose card this is and outlive close(), so reopening the same project
    // and series keeps the card or its pending request. forget_card() empties them, which makes
    // the next opening ask again.
    if (load_name_ != name_ || load_series_ != series_) {
        card_.reset();
        load_name_ = name_;
        load_series_ = series_;
        load_waiting_ = false;
        loading_ = false;
        request_card(connected);
    }
    rebuild_lines(language);
}

void PhpTab::request_card(bool connected)
{
    if (load_name_.empty() || load_series_.empty() || !hooks_.read_card)
        return;
    if (!connected) {
        load_waiting_ = true;
        return;
    }
    loading_ = true;
    card_request_ = hooks_.read_card(load_series_, load_name_);
}

void PhpTab::load_waiting(bool connected)
{
    if (!load_waiting_ || !active_)
        return;
    // Cleared before the call, because request_card() sets it again when there is still no
    // connection.
    load_waiting_ = false;
    request_card(connected);
}

void PhpTab::forget_card()
{
    card_.reset();
    load_name_.clear();
    load_series_.clear();
    card_request_ = 0;
    load_waiting_ = false;
    loading_ = false;
}

void PhpTab::rename_project(const std::string& old_name, const std::string& new_name)
{
    if (name_ == old_name)
        name_ = new_name;
    // The card's project is renamed too; otherwise the next open() would see a different project
    // and read the card again.
    if (load_name_ == old_name)
        load_name_ = new_name;
}

void PhpTab::close()
{
    active_ = false;
    leave_pending_ = false;
    leave_action_ = {};
    // The focus has to be looked up and handed back while the controls still exist, so this comes
    // before boxes_ is cleared.
    bool focused = std::any_of(boxes_.begin(), boxes_.end(), [](const auto& box) {
        return box->control() != nullptr && box->control()->has_focus();
    });
    if (focused && hooks_.focus_window)
        hooks_.focus_window();
    boxes_.clear();
    line_box_.clear();
    line_names_.clear();
}

void PhpTab::drop_lines()
{
    // line_names_ stays as it is; the empty boxes_ is what makes rebuild_lines() build again for
    // unchanged names.
    boxes_.clear();
    line_box_.clear();
}

void PhpTab::remake_lines(window::UiLanguage language)
{
    if (!active_)
        return;
    language_ = language;
    drop_lines();
    rebuild_lines(language);
}

bool PhpTab::changed() const
{
    // The typed line counts as soon as it holds more than blanks, even before it has an "=".
    return active_ && (edits_ != saved_ || !trim_blanks(new_line_).empty());
}

bool PhpTab::reset_enabled() const
{
    // Looks at the edits themselves, not at their difference from saved_: with memory_limit saved
    // and untouched, changed() is false but there is something to reset.
    return !edits_.extensions.empty() || !edits_.ini.empty() || !trim_blanks(new_line_).empty();
}

void PhpTab::rebuild_lines(window::UiLanguage language)
{
    // The lines follow the saved settings, not the edited ones, so emptying a value doesn't take
    // its line away during editing.
    auto names = php_line_names(saved_);
    // With the same names the boxes are kept and only refilled, so their controls and ids stay
    // valid.
    if (names != line_names_ || boxes_.empty()) {
        bool focused = std::any_of(boxes_.begin(), boxes_.end(), [](const auto& box) {
            return box->control() != nullptr && box->control()->has_focus();
        });
        if (focused && hooks_.focus_window)
            hooks_.focus_window();
        boxes_.clear();
        line_box_.clear();
        line_names_ = std::move(names);
        for (const auto& name : line_names_) {
            if (name == ChosenIniLine) {
                line_box_.push_back(-1);
                continue;
            }
            auto box = std::make_unique<EditBox>();
            // Ids count boxes, not lines. With only the fixed settings line_box_ becomes 0, 1, 2,
            // 3, -1, 4, so the last line, index 5, gets id 2000 + 4 = 2004.
            auto id = FirstPhpEditId + static_cast<std::int32_t>(boxes_.size());
            if (hooks_.make_box)
                hooks_.make_box(*box, id);
            line_box_.push_back(static_cast<int>(boxes_.size()));
            boxes_.push_back(std::move(box));
        }
    }
    fill_boxes(language);
}

void PhpTab::fill_boxes(window::UiLanguage language)
{
    for (std::size_t line = 0; line < line_names_.size(); ++line) {
        auto* box = box_at(line);
        if (box == nullptr)
            continue;
        const auto& name = line_names_[line];
        if (auto* control = box->control()) {
            control->set_access_name(name.empty() ? window::ui_text(language, UiTextId::another_setting) : name);
            control->set_access_help(core::strip_bidi_controls(line_placeholder(line, language)));
        }
        if (name.empty()) {
            box->set_placeholder(window::ui_text(language, UiTextId::name_value));
            box->set_text(new_line_);
            continue;
        }
        auto series_value = card_ ? card_->ini.find(name) : std::map<std::string, std::string>::const_iterator{};
        // Without a card series_value belongs to no map, so card_ is tested before the iterator is
        // compared.
        bool from_card = card_ && series_value != card_->ini.end();
        box->set_placeholder(from_card ? series_value->second
                                       : std::string(window::ui_text(language, UiTextId::php_default)));
        auto value = edits_.ini.find(name);
        box->set_text(value != edits_.ini.end() ? value->second : std::string());
    }
}

EditBox* PhpTab::box_at(std::size_t line) const
{
    if (line >= line_box_.size() || line_box_[line] < 0)
        return nullptr;
    return boxes_[static_cast<std::size_t>(line_box_[line])].get();
}

std::optional<std::size_t> PhpTab::line_of_control(std::int32_t control_id) const
{
    for (std::size_t line = 0; line < line_box_.size(); ++line) {
        // Undoes the numbering of rebuild_lines(). Without the test for -1, id 1999 would name the
        // display_errors line.
        if (line_box_[line] >= 0 && FirstPhpEditId + line_box_[line] == control_id)
            return line;
    }
    return std::nullopt;
}

std::string PhpTab::line_value(std::size_t line) const
{
    if (line >= line_names_.size())
        return {};
    auto found = edits_.ini.find(line_names_[line]);
    return found != edits_.ini.end() ? found->second : std::string();
}

std::string PhpTab::line_placeholder(std::size_t line, window::UiLanguage language) const
{
    if (line >= line_names_.size())
        return {};
    const auto& name = line_names_[line];
    if (name.empty())
        return std::string(window::ui_text(language, UiTextId::name_value));
    auto found = card_ ? card_->ini.find(name) : std::map<std::string, std::string>::const_iterator{};
    if (!card_ || found == card_->ini.end())
        return std::string(window::ui_text(language, UiTextId::php_default));
    return window::ui_text_format(language, UiTextId::project_php_default, {found->second});
}

void PhpTab::line_typed(std::size_t line, const std::string& text)
{
    if (!active_ || saving_ || line >= line_names_.size())
        return;
    const auto& name = line_names_[line];
    if (name.empty())
        new_line_ = text;
    else
        set_ini_edit(edits_, name, text);
    // New text takes the mark off a refused line. The typed line needs " " as its key because an
    // empty problem_key_ means that no line is marked.
    if (problem_key_ == (name.empty() ? " " : name))
        problem_key_.clear();
}

void PhpTab::choose_line_value(std::size_t line, const std::string& value)
{
    if (!active_ || saving_ || line >= line_names_.size() || line_names_[line].empty())
        return;
    set_ini_edit(edits_, line_names_[line], value);
}

void PhpTab::toggle_extension(const std::string& name)
{
    if (!active_ || saving_ || !card_ || card_->extensions_fixed)
        return;
    toggle_extension_edit(card(), edits_, name);
}

void PhpTab::reset()
{
    if (!active_ || saving_)
        return;
    // Empties the edits instead of returning to saved_, so settings saved earlier now count as
    // changes; discard() is the way back to the baseline.
    edits_ = {};
    new_line_.clear();
    problem_key_.clear();
    rebuild_lines(language_);
}

void PhpTab::discard()
{
    if (!active_ || saving_)
        return;
    edits_ = saved_;
    new_line_.clear();
    problem_key_.clear();
    status_.clear();
    rebuild_lines(language_);
}

void PhpTab::set_status(std::string text, bool error)
{
    status_ = std::move(text);
    status_error_ = error;
}

void PhpTab::set_readonly(bool on)
{
    for (auto& box : boxes_)
        box->set_readonly(on);
}

bool PhpTab::save(bool connected, window::UiLanguage language)
{
    if (!active_ || saving_ || !hooks_.save)
        return false;
    if (!connected) {
        auto lost = std::string(window::ui_text(language, UiTextId::zephrakon_stopped_answering_trying_again));
        set_status(window::ui_text_format(language, UiTextId::couldnt_save, {lost}), true);
        return false;
    }
    // The typed line is merged into a copy, so edits_ and the line stay as entered when the line
    // can't be split.
    auto to_save = edits_;
    if (!trim_blanks(new_line_).empty()) {
        auto split = split_ini_line(new_line_);
        if (!split) {
            set_status(std::string(window::ui_text(language, UiTextId::write_another_setting_name_value)), true);
            return false;
        }
        // The typed line wins over an edit of the same name, and "memory_limit =" removes that
        // setting from what is saved.
        set_ini_edit(to_save, split->first, split->second);
    }
    auto request = client::requests::project_php_change(name_, saved_, to_save);
    if (client::project_php_changes(request)) {
        // From here saving_ blocks the commands and read-only boxes block typing, so edits_ can't
        // drift away from what was sent.
        saving_ = true;
        set_readonly(true);
        status_.clear();
        save_request_ = hooks_.save(name_, std::move(request.params));
        return true;
    }
    // Nothing to send, for example when the typed line repeats a saved value. The answer is still
    // true, but saving() stays false and no reply will come.
    edits_ = saved_;
    new_line_.clear();
    rebuild_lines(language);
    return true;
}

std::string php_title_line(const PhpTab& tab, window::UiLanguage language)
{
    const auto* card = tab.card();
    if (tab.series().empty())
        return std::string(window::ui_text(language, UiTextId::no_php_installed_project_yet));
    std::string title(window::ui_text(language, UiTextId::php_settings));
    // A card with a version wins over the loading note. In a right-to-left language the version is
    // forced left to right to keep its digits and dots in order.
    if (card != nullptr && !card->version.empty())
        return title + " · " + (window::is_rtl(language) ? core::force_ltr(card->version) : card->version);
    if (tab.loading())
        return title + " · " + std::string(window::ui_text(language, UiTextId::loading));
    return title;
}

}  // namespace zephrakon::window
