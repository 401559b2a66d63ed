// The PHP page's commands, the service's replies and the elements of its items.
#include <algorithm>

#include "core/encodings/text_direction.h"
#include "platform/ui/native_window.h"
#include "window/access/control_elements.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/panel/php_edits.h"
#include "window/servers/php_page.h"
#include "window/settings/settings_elements.h"
#include "window/settings/settings_window.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// Menu entry ids are this base plus the entry's position, so the third entry has id 102 and
// subtracting the base gives back position 2. A result below the base counts as no choice.
constexpr int MenuBase = 100;

}  // namespace

// Runs the action of an activated item and then repaints, even for a kind that has no case. The
// conditions for acting mostly sit in the methods called: toggle_row, reset_line and the menu
// methods return early when the page's state doesn't allow the change.
void PhpPage::command(const SettingsItem& item)
{
    auto index = item.sub_index;
    switch (item.kind) {
    case item_kind::php_version:
        choose_series();
        break;
    case item_kind::php_runtimes:
        host_.open_page(1);
        break;
    case item_kind::php_find:
    case item_kind::php_field: {
        // The search box is asked for as line -1, a setting's box by the setting's position.
        auto* box = edit_line(item.kind == item_kind::php_find ? -1 : index);
        // A field that has an edit control takes the focus. One without it opens its menu of
        // choices instead, but not while a save is running.
        if (box != nullptr && box->control() != nullptr)
            box->control()->focus();
        else if (item.kind == item_kind::php_field && index >= 0 && !saving_)
            choose_ini_value(static_cast<std::size_t>(index));
        break;
    }
    case item_kind::php_extension:
        toggle_row(index);
        break;
    // Flipping the flag changes how many rows the grid holds, so the page needs a new layout and
    // not just the repaint below.
    case item_kind::php_more:
        show_all_ = !show_all_;
        host_.relayout();
        break;
    case item_kind::php_edit_ini:
    case item_kind::php_final_ini:
        ask_ini_file(item.kind == item_kind::php_final_ini);
        break;
    case item_kind::php_reset:
        reset_line(index);
        break;
    case item_kind::php_discard:
        discard();
        break;
    case item_kind::php_save:
        (void)save();
        break;
    default:
        break;
    }
    host_.repaint();
}

// Offers the installed versions in a menu at the version box and switches the page to the series
// of the one picked. No menu opens when nothing is installed, a save is running or the system
// provides no menu function.
void PhpPage::choose_series()
{
    // The ids count positions in this list, so the answer has to be read against the same list
    // that the entries were built from.
    auto installed = versions();
    if (installed.empty() || saving_ || !system_.menu)
        return;
    std::vector<platform::MenuEntry> entries;
    for (std::size_t at = 0; at < installed.size(); ++at)
        entries.push_back({MenuBase + static_cast<int>(at), "PHP " + installed[at].version, true,
                           installed[at].series == series_, false, nullptr});
    // The menu runs between begin_modal and end_modal. When end_modal returns false, the method
    // leaves without touching the page again.
    host_.begin_modal();
    auto chosen = system_.menu(entries, layout_.head.version);
    if (!host_.end_modal())
        return;
    // An id below the base wraps to a huge index here, but the test on the next line looks at the
    // id first. An id of 101 gives index 1, while 0 is rejected.
    auto at = static_cast<std::size_t>(chosen - MenuBase);
    if (chosen >= MenuBase && at < installed.size())
        show_series(installed[at].series);
}

// Opens the menu for a setting with a list of choices and records the pick as a pending edit in
// edits_. Nothing is sent to the service here. A setting without choices gets no menu.
void PhpPage::choose_ini_value(std::size_t line)
{
    const auto& lines = ini_lines_;
    if (!card_ || line >= lines.size() || lines[line].choices.empty() || !system_.menu)
        return;
    auto choices = lines[line].choices;
    // A current value outside the list is added at the end, so the menu can show it as the current
    // one. With the choices On and Off and a value of 1, there are three entries, ids 100 to 102,
    // and the last is flagged. An empty value isn't added.
    auto shown = edited_ini_value(*card_, edits_, lines[line].name);
    if (!shown.empty() && std::find(choices.begin(), choices.end(), shown) == choices.end())
        choices.push_back(shown);
    std::vector<platform::MenuEntry> entries;
    for (std::size_t at = 0; at < choices.size(); ++at)
        entries.push_back({MenuBase + static_cast<int>(at), choices[at], true, choices[at] == shown, false, nullptr});
    host_.begin_modal();
    auto chosen = system_.menu(entries, layout_.lines[line].field);
    // The card is tested again after the menu because it's dereferenced below.
    if (!host_.end_modal() || !card_)
        return;
    auto at = static_cast<std::size_t>(chosen - MenuBase);
    if (chosen >= MenuBase && at < choices.size())
        set_page_ini_edit(*card_, edits_, lines[line].name, choices[at]);
    host_.relayout();
}

// The row is a position in the list as shown, after search and cut, not in the card. It's
// therefore looked up with visible_extension_rows, the same method that layout_extensions uses, so
// both count rows alike.
void PhpPage::toggle_row(std::int32_t row)
{
    if (!editable() || card_->extensions_fixed || row < 0)
        return;
    std::size_t hidden = 0;
    auto rows = visible_extension_rows(hidden);
    if (static_cast<std::size_t>(row) >= rows.size())
        return;
    const auto& extension = rows[static_cast<std::size_t>(row)];
    // A build without the extension can switch it off, never on.
    if (extension.missing && !extension_edit_state(*card_, edits_, extension.name))
        return;
    // The edit is stored by name, so it stays with its extension when a search or the "more" link
    // changes the rows.
    toggle_defaults_extension(*card_, edits_, extension.name);
    host_.relayout();
}

// Resets one setting by name through reset_ini_edit and then brings the shown value into line. A
// negative or too large position is ignored, as is a call while the page isn't editable.
void PhpPage::reset_line(std::int32_t line)
{
    const auto& lines = ini_lines_;
    if (!editable() || line < 0 || static_cast<std::size_t>(line) >= lines.size())
        return;
    const auto& name = lines[static_cast<std::size_t>(line)].name;
    reset_ini_edit(*card_, edits_, name);
    // An edit box keeps its own text and must be handed the new value. A setting with choices is
    // painted straight from the card and the edits, so it needs no such step.
    if (auto* box = edit_line(line))
        box->set_text(edited_ini_value(*card_, edits_, name));
    host_.relayout();
}

// Asks for the path of a php.ini of the current series, the final one if the flag is set. This
// only starts the request: the answer arrives in a later snapshot, where read_snapshot passes it
// to read_ini_file.
void PhpPage::ask_ini_file(bool final_ini)
{
    if (!host_.connected() || series_.empty() || !system_.ini_file)
        return;
    host_.clear_notice();
    // Filing the request under its own kind lets read_snapshot tell its answer from those of loads
    // and saves.
    waits_.expect(system_.ini_file(series_, final_ini), Wait::ini_file);
    host_.relayout();
}

// Takes what concerns this page from a snapshot. The result is true only if an awaited reply was
// handled; a new runtime list or the automatic first load doesn't count.
bool PhpPage::read_snapshot(const Snapshot& snapshot)
{
    // A snapshot without a runtime list leaves the last known one in place.
    if (snapshot.runtime_list)
        runtime_list_ = snapshot.runtime_list;
    bool any = false;
    for (const auto& result : snapshot.request_results) {
        auto wait = waits_.take(result.request);
        if (!wait)
            continue;
        read_result(result, *wait == Wait::save);
        any = true;
    }
    // The wait is looked up only once the snapshot carries a path or an error, so a request still
    // without an outcome is left waiting.
    if ((!snapshot.ini_path.empty() || !snapshot.ini_error.empty()) && waits_.take(snapshot.ini_request)) {
        read_ini_file(snapshot);
        any = true;
    }
    // With the page shown and no series chosen yet, the first installed one is loaded. The
    // loading_ test holds this back while a load is under way.
    if (shown() && series_.empty() && !loading_) {
        if (auto installed = versions(); !installed.empty())
            load(installed.front().series);
    }
    return any;
}

// Handles the answer to a load or a save; the flag tells which it was. A good answer brings a new
// card, a failed load only a notice, and a failed save also records which setting was refused.
void PhpPage::read_result(const RequestResult& result, bool saved)
{
    auto language = host_.language();
    // This comes before the series check on purpose: a save answered after the user moved to
    // another series must still end the saving state and unlock the edit lines.
    if (saved) {
        saving_ = false;
        set_lines_readonly(false);
    }
    // An answer for a series that's no longer shown is dropped. One that names no series is taken
    // as meant for the current one.
    if (!result.series.empty() && result.series != series_)
        return;
    if (result.error.empty() && result.result) {
        auto card = client::read_php_series_card(*result.result);
        if (!card.valid || card.series != series_)
            return;
        card_ = std::move(card);
        loading_ = false;
        take_lines_of_card();
        // Only a save empties the pending edits and the refused mark. A plain load leaves edits_
        // as it is, on top of the new card.
        if (saved) {
            edits_ = {};
            refused_.clear();
            host_.show_notice(ui_text(language, UiTextId::php_saved), false);
        }
        fill_lines();
        if (saved)
            save_done();
        return;
    }
    if (!saved) {
        loading_ = false;
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_read_settings_php, {series_, result.error}), true);
        return;
    }
    save_refused();
    // The names let problem_setting_key find the setting that the error is about. If it finds
    // none, the key and message stay empty, no field is marked, and the error appears only in the
    // notice.
    std::vector<std::string> names;
    for (const auto& line : ini_lines_)
        names.push_back(line.name);
    refused_.key = problem_setting_key(result.error, names);
    refused_.message = refused_.key.empty() ? std::string() : result.error;
    host_.show_notice(ui_text_format(language, UiTextId::couldnt_save, {result.error}), true);
}

// Opens the file in the text editor and reports the outcome. An empty path means that the service
// found none, and ini_error then holds the reason.
void PhpPage::read_ini_file(const Snapshot& snapshot)
{
    auto language = host_.language();
    if (snapshot.ini_path.empty()) {
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_open_php_ini_file, {snapshot.ini_error}), true);
        return;
    }
    // Having no open function counts as a failure to open. The notice then carries the path in
    // place of an error text.
    if (!system_.open_file || !system_.open_file(snapshot.ini_path)) {
        host_.show_notice(
            ui_text_format(language, UiTextId::couldnt_open_php_ini_file, {host_.ltr_text(snapshot.ini_path)}), true);
        return;
    }
    host_.show_notice(ui_text(language,
                              snapshot.ini_final ? UiTextId::opened_in_text_editor_final_php_ini
                                                 : UiTextId::opened_in_text_editor_edits_used),
                      false);
}

// The note about an absent extension wins, because the loop returns before the name is compared:
// an xdebug that this PHP lacks is reported as lacking, not as slow. Without a card there's no
// note.
std::optional<UiTextId> PhpPage::extension_note(const std::string& name) const
{
    if (!card_)
        return std::nullopt;
    for (const auto& known : card_->extensions) {
        if (known.name == name && known.missing)
            return UiTextId::not_php;
    }
    if (name == "xdebug")
        return UiTextId::slows_php;
    return std::nullopt;
}

// Builds ids from names and not from positions, such as "php/ext/xdebug", so an id stays with its
// extension when the rows change. A position out of range falls back to the name of the kind.
std::string PhpPage::element_id(const SettingsItem& item) const
{
    const auto& lines = ini_lines_;
    // Items without a position carry -1; raising it to 0 keeps the cast from giving a huge number.
    auto at = static_cast<std::size_t>(std::max(item.sub_index, 0));
    if (item.kind == item_kind::php_extension && at < layout_.row_names.size())
        return "php/ext/" + layout_.row_names[at];
    if ((item.kind == item_kind::php_field || item.kind == item_kind::php_reset) && at < lines.size())
        return std::string(item.kind == item_kind::php_field ? "php/field/" : "php/reset/") + lines[at].name;
    return std::string(item_kind_name(item.kind));
}

// Describes an item to accessibility clients from the same state that painting uses, pending edits
// included. Kinds without a case, and fields or reset links whose position is out of range, end as
// a plain enabled button.
access::UiElement PhpPage::item_element(const SettingsItem& item) const
{
    auto id = element_id(item);
    auto language = host_.language();
    const auto& lines = ini_lines_;
    auto at = static_cast<std::size_t>(std::max(item.sub_index, 0));
    switch (item.kind) {
    case item_kind::php_version:
        return head_version_element(access::make_version_combo_element(id, "PHP",
                                                                       ui_text(language, UiTextId::php_version),
                                                                       "PHP " + shown_version(), !saving_, language),
                                    layout_.head);
    case item_kind::php_extension: {
        bool fixed = !card_ || card_->extensions_fixed;
        auto name = at < layout_.row_names.size() ? layout_.row_names[at] : std::string();
        auto element = access::make_toggle_element(id, "", card_ && extension_edit_state(*card_, edits_, name),
                                                   !fixed && !saving_);
        // The row's note is the box's help: a ticked box whose extension this PHP lacks says so.
        if (const auto said = extension_note(name))
            element.help = core::strip_bidi_controls(ui_text(language, *said));
        return element;
    }
    case item_kind::php_field: {
        if (at >= lines.size())
            break;
        auto value = card_ ? edited_ini_value(*card_, edits_, lines[at].name) : std::string();
        // The role follows the way the field is edited: an edit line where a box exists, otherwise
        // a combo box, since command opens a menu for it.
        if (edit_line(item.sub_index) != nullptr) {
            auto element = access::make_text_element(id, lines[at].name);
            element.role = access::ElementRole::edit_line;
            element.value = value;
            return element;
        }
        return access::make_combo_element(id, lines[at].name, value, editable());
    }
    case item_kind::php_reset:
        if (at < lines.size())
            return access::make_button_element(id, reset_text(lines[at].name, language), editable());
        break;
    case item_kind::php_more:
        return access::make_hyperlink_element(id, "");
    case item_kind::php_find: {
        auto element = access::make_text_element(id, ui_text(language, UiTextId::find_extension));
        element.role = access::ElementRole::edit_line;
        element.value = search_;
        return element;
    }
    case item_kind::php_discard:
        return access::make_button_element(id, "", footer_enabled());
    // Save also needs a connection while discard doesn't, matching how paint_controls draws the
    // two.
    case item_kind::php_save:
        return access::make_button_element(id, "", footer_enabled() && host_.connected());
    case item_kind::php_edit_ini:
    case item_kind::php_final_ini:
        return access::make_button_element(id, "", host_.connected());
    default:
        break;
    }
    return access::make_button_element(id, "", true);
}

// Brings up the settings window on the PHP page for the given series. If that page is already
// open, it switches at once; otherwise the series is left as the entry series before the page is
// opened. While a modal is open, the window is shown but its page stays as it is.
void show_php_defaults(SettingsWindow& window, const std::string& series)
{
    if (!window.exists())
        return;
    window.show();
    auto* page = dynamic_cast<PhpPage*>(window.page(2));
    if (page == nullptr || window.modal_open())
        return;
    if (window.current_page() == page->number()) {
        page->show_series(series);
        return;
    }
    page->set_entry_series(series);
    window.open_page(page->number());
    // Refused by the page being left: the next visit shows the last series again.
    page->set_entry_series({});
}

}  // namespace zephrakon::window
