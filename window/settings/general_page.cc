/*
 * Shows and changes the program's general settings: language, theme, starting at log-in, closing,
 * code editor and updates. load() reads the installed editors, the program's own path and the
 * log-in entry through GeneralSystem, and the other methods work from those kept copies and the
 * host's window settings. command() writes a changed setting straight into the window settings and
 * then posts a result to the host. The log-in entry is different: it lives outside those settings,
 * and entry_ follows it only after a successful read or write. The editor rows are built anew on
 * each use, so a row number holds only for the present editors and choice.
 */
#include "window/settings/general_page.h"

#include <array>
#include <filesystem>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/runtimes/runtime_layout.h"
#include "platform/clock/local_time.h"
#include "platform/process/own_process.h"
#include "platform/ui/questions.h"
#include "window/access/element_makers.h"
#include "window/firstrun/update_bar_model.h"
#include "window/servers/server_page_system.h"
#include "window/settings/settings_elements.h"
#include "window/shell/licences.h"
#include "window/shell/ui_text.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ProgramVersion = "0.1.0";

}  // namespace

GeneralSystem real_general_system(UiLanguage language)
{
    // The lambdas outlive this call, so choose_program holds its own copy of the language; its
    // title and filter keep that language until a new GeneralSystem is made.
    GeneralSystem system;
    system.detect_editors = [] { return detect_editors(editor_search_from_environment()); };
    system.own_program_path = [] {
        auto path = platform::own_program_path();
        // An unknown path becomes an empty text, which run_entry_elsewhere() takes as "can't
        // tell".
        return path ? path->string() : std::string();
    };
    system.read_entry = [] { return run_entry_read(); };
    system.set_entry = [](bool enable, bool tray) { return run_entry_set(enable, tray); };
    system.choose_program = [language](platform::NativeWindow* owner) {
        return platform::choose_program(owner, ui_text(language, UiTextId::project_choose_code_editor_title),
                                        ui_text(language, UiTextId::programs));
    };
    system.open_text_file = [](const fs::path& file) { return open_in_desktop(file.string()); };
    system.open_address = [](std::string_view address) { return open_in_desktop(std::string(address)); };
    system.today = [] {
        auto now = platform::local_now();
        return CalendarDate{now.year, now.month, now.day, now.hour, now.minute};
    };
    system.local_time_of_utc = [](std::string_view text) -> std::optional<CalendarDate> {
        auto local = platform::local_time_of_utc(text);
        if (!local)
            return std::nullopt;
        return CalendarDate{local->year, local->month, local->day, local->hour, local->minute};
    };
    return system;
}

GeneralPage::GeneralPage(SettingsHost& host, GeneralSystem system)
    : SettingsPage(host, 0, UiTextId::general_general, "general/card/")
    , system_(std::move(system))
{
}

void GeneralPage::load()
{
    // The editors must be found first, as check_chosen_program() looks through editors_.
    editors_ = system_.detect_editors();
    check_chosen_program();
    own_path_ = system_.own_program_path();
    auto entry = system_.read_entry();
    // Two layers: the outer one says whether the read worked, the inner one whether there is an
    // entry. A failed read counts as no entry, and the notice below gives the reason.
    entry_ = entry ? *entry : std::nullopt;
    if (!entry)
        host_.show_notice(
            ui_text_format(host_.language(), UiTextId::couldnt_change_starting_at_log_in, {entry.error()}), true);
    host_.relayout();
    host_.repaint();
}

// True only when both paths are known and differ. An entry at /opt/a/app seen from /usr/bin/app is
// elsewhere; an entry without a path, or an unknown own path, isn't.
bool GeneralPage::run_entry_elsewhere() const
{
    // Linux names keep their case: a path that differs only in case is another program.
    return entry_ && !entry_->program_path.empty() && !own_path_.empty() && entry_->program_path != own_path_;
}

bool GeneralPage::start_mode_shown() const
{
    // An entry that starts this very program shows its own mode, even where the stored setting
    // differs. With no entry, or one for another program, the stored setting is shown.
    if (entry_ && !entry_->program_path.empty() && !run_entry_elsewhere())
        return entry_->tray;
    return host_.window_settings().start_in_tray;
}

client::UpdateStatus GeneralPage::update_status() const
{
    // A copy, so the state can be overlaid without touching the snapshot. Between the press and
    // the next snapshot the page says "checking" although the service hasn't reported it yet.
    auto status = host_.snapshot().update;
    if (check_asked_)
        status.state = client::UpdateState::checking;
    return status;
}

void GeneralPage::on_snapshot(const Snapshot&, bool)
{
    // Whatever the snapshot brings, its own update state counts from here on.
    check_asked_ = false;
}

bool GeneralPage::update_check_allowed() const
{
    // Goes through update_status() rather than the snapshot, so a check just asked for already
    // blocks a second one.
    const auto update = update_status();
    return host_.connected() && update.available &&
        (update.state == client::UpdateState::idle || update.state == client::UpdateState::ready ||
         update.state == client::UpdateState::failed);
}

void GeneralPage::set_start_at_login(bool enable, bool tray)
{
    // The entry is written first and entry_ changes only when that worked, so after a failure the
    // switch still shows the earlier state.
    if (auto set = system_.set_entry(enable, tray); !set) {
        host_.show_notice(ui_text_format(host_.language(), UiTextId::couldnt_change_starting_at_log_in, {set.error()}),
                          true);
        return;
    }
    // Set from what was just written, without reading the entry back.
    if (enable)
        entry_ = RunEntry{own_path_, tray, {}};
    else
        entry_.reset();
    host_.clear_notice();
    host_.relayout();
}

void GeneralPage::check_chosen_program()
{
    const auto& choice = host_.window_settings().code_editor;
    // Concerns only a program the user picked; a known editor that is gone is handled in
    // editor_choices(). The result is kept, so this must run again whenever editors_ or the choice
    // changes.
    chosen_program_missing_ =
        choice.kind == CodeEditorKind::program && !find_usable_code_editor(choice, editors_).has_value();
}

// Builds the rows in the order the items number them: automatic first, then the known editors by
// index, the user's own program last. With editors 0 and 3 found and 1 stored but gone, the rows
// are automatic, 0, 1, 3 and custom, so row 2 is editor 1. A row number is therefore not an editor
// index.
std::vector<EditorChoiceRow> GeneralPage::editor_choices() const
{
    auto language = host_.language();
    const auto& stored = host_.window_settings().code_editor;
    std::vector<EditorChoiceRow> rows;
    // An empty choice means automatic, so this finds the editor that would open now and the row
    // can name it.
    auto automatic = resolve_code_editor({}, editors_);
    std::string detail(ui_text(language, UiTextId::vs_code_when_installed_else));
    detail += " ";
    detail += automatic ? ui_text_format(language, UiTextId::opens_now, {automatic->name})
                        : std::string(ui_text(language, UiTextId::no_code_editor_was_found));
    rows.push_back({{}, std::string(ui_text(language, UiTextId::project_automatic)), detail, false});
    for (std::uint8_t index = 0; index < 5; ++index) {
        CodeEditorChoice choice{CodeEditorKind::known, index, {}};
        auto found = std::find_if(editors_.begin(), editors_.end(),
                                  [index](const DetectedEditor& editor) { return editor.index == index; });
        if (found != editors_.end())
            rows.push_back(
                {choice, std::string(editor_name_by_index(index)), host_.ltr_text(found->program.string()), false});
        else if (stored == choice)
            rows.push_back({choice, std::string(editor_name_by_index(index)),
                            std::string(ui_text(language, UiTextId::not_found_pc)), false});
    }
    // Carries the stored program if there is one, otherwise an empty path, which leaves the row
    // without a detail.
    EditorChoiceRow custom{stored.kind == CodeEditorKind::program ? stored
                                                                  : CodeEditorChoice{CodeEditorKind::program, 0, {}},
                           std::string(ui_text(language, UiTextId::choose_program)),
                           {},
                           true};
    if (!custom.choice.program_path.empty()) {
        custom.detail = host_.ltr_text(custom.choice.program_path);
        if (chosen_program_missing_)
            custom.detail = std::string(ui_text(language, UiTextId::not_found_pc)) + ": " + custom.detail;
    }
    rows.push_back(std::move(custom));
    return rows;
}

bool GeneralPage::editor_selected(const EditorChoiceRow& row) const
{
    const auto& stored = host_.window_settings().code_editor;
    // The custom row goes by kind alone, whatever the path; the other rows must match the whole
    // choice.
    return row.custom ? stored.kind == CodeEditorKind::program : stored == row.choice;
}

void GeneralPage::choose_editor(std::size_t row)
{
    // Built again here, so the row is checked against the list as it is now.
    auto rows = editor_choices();
    if (row >= rows.size())
        return;
    if (rows[row].custom) {
        choose_editor_program();
        return;
    }
    auto& settings = host_.window_settings();
    if (rows[row].choice == settings.code_editor)
        return;
    settings.code_editor = rows[row].choice;
    // Needed after each change of choice: leaving a missing program for another editor must clear
    // the flag.
    check_chosen_program();
    host_.post_result(SettingsResult::code_editor, static_cast<std::int64_t>(row));
}

void GeneralPage::choose_editor_program()
{
    host_.begin_modal();
    auto picked = system_.choose_program(host_.native());
    // Stops without a notice when the modal can't be ended normally, when there is no answer and
    // when the answer is empty. The stored choice stays as it was.
    if (!host_.end_modal() || !picked || picked->empty())
        return;
    // The chooser offers programs, but a typed name can still be a plain file or a script that
    // isn't marked as a program.
    if (!core::runtime_layout::is_executable_file_path(core::utf8_to_path(*picked))) {
        host_.show_notice(ui_text(host_.language(), UiTextId::choose_runnable_program), true);
        return;
    }
    auto& settings = host_.window_settings();
    CodeEditorChoice choice{CodeEditorKind::program, 0, *picked};
    // Picking the same program again posts nothing, but the check below still runs, since the file
    // may have come back in the meantime.
    if (choice != settings.code_editor) {
        settings.code_editor = choice;
        host_.post_result(SettingsResult::code_editor, 0);
    }
    check_chosen_program();
    host_.relayout();
    host_.repaint();
}

void GeneralPage::open_licences()
{
    auto language = host_.language();
    const auto& folder = host_.data_folder();
    // Without a data folder there is nowhere to write the file, so the notice names the variable
    // instead of a path.
    if (!folder) {
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_open_licences, {"XDG_DATA_HOME"}), true);
        return;
    }
    // The error can be ignored: if the folder is still missing, the write below fails and reports
    // it.
    std::error_code ignored;
    fs::create_directories(*folder, ignored);
    auto file = *folder / "licences.txt";
    const auto& runtimes = host_.snapshot().runtime_list;
    // The three bytes in front are the UTF-8 byte order mark. The text is made afresh each time,
    // so it follows the language and the runtime list; with no list in the snapshot a null pointer
    // is passed.
    std::string text = "\xEF\xBB\xBF" + licences_text(language, ProgramVersion, runtimes ? &*runtimes : nullptr);
    if (auto written = core::write_text_file(file, text); !written) {
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_open_licences, {written.error()}), true);
        return;
    }
    if (system_.open_text_file(file))
        host_.show_notice(ui_text(language, UiTextId::licences_open_in_text_editor), false);
    else
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_open_licences, {file.string()}), true);
}

void GeneralPage::command(const SettingsItem& item)
{
    // A negative sub_index becomes 0, so the casts below never see a negative number.
    auto s = std::max(item.sub_index, 0);
    auto& settings = host_.window_settings();
    switch (item.kind) {
    case item_kind::general_lang:
        // The range is checked before the cast to the enum: 0 to 3 here, 0 to 2 for the theme. A
        // larger number, or the value already set, changes nothing.
        if (s <= 3 && s != static_cast<int>(settings.language)) {
            settings.language = static_cast<LanguageChoice>(s);
            host_.post_result(SettingsResult::language, s);
        }
        break;
    case item_kind::general_theme:
        if (s <= 2 && s != static_cast<int>(settings.theme)) {
            settings.theme = static_cast<ThemeChoice>(s);
            host_.post_result(SettingsResult::theme, s);
        }
        break;
    case item_kind::general_start:
        // Works as a toggle on whether there is an entry at all, so one that starts another
        // program is removed by the press too.
        set_start_at_login(!entry_.has_value(), settings.start_in_tray);
        break;
    case item_kind::general_start_mode: {
        bool tray = s == 1;
        // Stored even with starting at log-in off, so the mode is ready when it is turned on.
        if (tray != settings.start_in_tray) {
            settings.start_in_tray = tray;
            host_.post_result(SettingsResult::start_in_tray, tray ? 1 : 0);
        }
        // Picking a mode also takes the entry over for this program. One that starts another copy
        // is rewritten even when its tray flag already matches; with no entry, none is made.
        if (entry_ && (entry_->tray != tray || run_entry_elsewhere() || entry_->program_path.empty()))
            set_start_at_login(true, tray);
        break;
    }
    case item_kind::general_close: {
        bool quits = s == 1;
        if (quits != settings.close_quits) {
            settings.close_quits = quits;
            host_.post_result(SettingsResult::close_quits, quits ? 1 : 0);
        }
        break;
    }
    case item_kind::general_editor:
        choose_editor(static_cast<std::size_t>(s));
        break;
    case item_kind::general_updates:
        // The flag is set only once the check has been asked for, and makes the page say
        // "checking" at once.
        if (update_check_allowed() && host_.worker() != nullptr) {
            host_.worker()->check_update();
            check_asked_ = true;
        }
        break;
    case item_kind::general_update_notes:
        open_update_notes();
        break;
    case item_kind::general_update_now:
        // Checked again here, and through update_status(), so a press during a check just asked
        // for does nothing.
        if (update_status().state == client::UpdateState::ready)
            host_.post_result(SettingsResult::install_update, 0);
        // Returns instead of breaking, which skips the relayout after the switch; general_remove
        // does the same.
        return;
    case item_kind::general_licences:
        open_licences();
        break;
    case item_kind::general_remove:
        if (!host_.modal_open())
            host_.post_result(SettingsResult::remove_program, 0);
        return;
    default:
        break;
    }
    host_.relayout();
}

void GeneralPage::open_update_notes()
{
    const auto& address = host_.snapshot().update.notes_url;
    // Only while the button is shown: an offered version with a plain https address.
    if (layout_.update_notes.empty() || !notes_url_allowed(address) || !system_.open_address)
        return;
    if (!system_.open_address(address))
        host_.show_notice(ui_text_format(host_.language(), UiTextId::main_couldnt_open, {address}), true);
}

bool GeneralPage::selected(const SettingsItem& item) const
{
    const auto& settings = host_.window_settings();
    switch (item.kind) {
    case item_kind::general_lang:
        return item.sub_index == static_cast<int>(settings.language);
    case item_kind::general_theme:
        return item.sub_index == static_cast<int>(settings.theme);
    case item_kind::general_start_mode:
        // Item 1 is the tray and the other is the window: with the tray shown as the mode, item 1
        // gives true == true and item 0 gives false == true.
        return (item.sub_index == 1) == start_mode_shown();
    case item_kind::general_close:
        return (item.sub_index == 1) == settings.close_quits;
    case item_kind::general_editor: {
        auto rows = editor_choices();
        // The rows may have become fewer since the item was placed, so its number is checked
        // before use.
        return item.sub_index >= 0 && item.sub_index < static_cast<int>(rows.size()) &&
            editor_selected(rows[static_cast<std::size_t>(item.sub_index)]);
    }
    default:
        return false;
    }
}

access::UiElement GeneralPage::item_element(const SettingsItem& item) const
{
    auto id = element_id(item);
    switch (item.kind) {
    case item_kind::general_lang:
    case item_kind::general_theme:
    case item_kind::general_start_mode:
    case item_kind::general_close:
    case item_kind::general_editor: {
        // Made as a text element and then turned into a radio button, so role, selection and
        // invokable must all be set here.
        auto element = access::make_text_element(id, "");
        element.role = access::ElementRole::radio_button;
        element.selected = selected(item);
        element.invokable = true;
        // The closing choices are named by their own label, not by whichever text lies within.
        if (item.kind == item_kind::general_close)
            element.name =
                ui_text(host_.language(),
                        item.sub_index == 1 ? UiTextId::general_quit_zephrakon : UiTextId::keep_zephrakon_running_tray);
        return element;
    }
    case item_kind::general_start:
        // On whenever there is an entry, even one that starts another program, in step with what a
        // press in command() will do.
        return access::make_switch_element(id, "", entry_.has_value(), true, host_.language());
    case item_kind::general_updates:
        return access::make_button_element(id, "", update_check_allowed());
    case item_kind::general_update_notes:
        return access::make_button_element(id, ui_text(host_.language(), UiTextId::whats_new), true);
    case item_kind::general_update_now:
        return access::make_button_element(id, ui_text(host_.language(), UiTextId::update_now), true);
    default:
        return access::make_button_element(id, "", true);
    }
}

}  // namespace zephrakon::window
