/*
 * Asks the three backup questions: where to save a backup, what to restore into a project, and
 * which new project to make from a backup. Each ask function fills a state on its stack, builds a
 * template and runs it modally; the dialog's procedure then fills the items on WM_INITDIALOG and
 * answers commands. Ticks and typed text live in the dialog's items and are copied into the
 * state's answer when OK is accepted. The restore and from-backup dialogs also read a summary of
 * each chosen file, and OK stays off without a usable one.
 */
#include <filesystem>

#include "core/backup/backup_names.h"
#include "platform/ui/questions.h"
#include "platform/ui/window_messages.h"
#include "window/jobs/backup_dialog.h"
#include "window/jobs/backup_dialog_texts.h"
#include "window/jobs/backup_summary.h"
#include "window/jobs/from_backup_dialog.h"
#include "window/jobs/from_backup_dialog_texts.h"
#include "window/jobs/restore_dialog.h"
#include "window/jobs/restore_dialog_texts.h"
#include "window/projects/project_info.h"
#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using namespace platform;

// The box flips its own tick on a click, so the procedures just read it afterwards.
constexpr std::uint32_t Checkbox = BS_AUTOCHECKBOX | BS_TOP | BS_MULTILINE | WS_TABSTOP;
// Without SS_NOPREFIX an "&" in a project's name would vanish and underline the next letter.
constexpr std::uint32_t Text = SS_NOPREFIX;
// Wraps as a multi-line edit does, so a long path can run on to the second line of its 20-unit
// label.
constexpr std::uint32_t PathText = SS_NOPREFIX | SS_EDITCONTROL;
// The items every backup question shares.
constexpr int Heading = 101;
constexpr int FileLabel = 102;
constexpr int FileText = 103;
constexpr int ChangeButton = 104;
// The backup dialog's.
constexpr int IncludeLabel = 105;
// Numbers 106 and 107 come back in the other dialogs below. That works because each dialog has its
// own items and its own procedure; within one dialog an id must stay unique.
constexpr int DatabaseBox = 106;
constexpr int DatabaseDetail = 107;
constexpr int LeaveOutLabel = 108;
constexpr int SizeText = 109;
constexpr int FirstFolder = 130;        // a box per folder
constexpr int FirstFolderDetail = 150;  // and its detail line
// Also the gap between the two ranges above: boxes take 130 to 149 and details 150 to 169. A
// higher limit needs FirstFolderDetail moved up first, or the 21st box would share id 150 with the
// first detail line.
constexpr std::size_t MostFolders = 20;
// The restore and from-backup dialogs'.
constexpr int Description = 110;
constexpr int InstallBox = 115;
constexpr int ElsewhereNote = 121;
// The restore dialog's.
constexpr int FilesBox = 116;
constexpr int FilesNote = 117;
constexpr int RestoreDatabaseBox = 106;
constexpr int RestoreDatabaseNote = 107;
constexpr int StopNote = 118;
// The from-backup dialog's.
constexpr int NameLabel = 111;
constexpr int NameEdit = 112;
constexpr int PlaceText = 113;
constexpr int NameHint = 114;
constexpr int FromDatabaseNote = 107;

// WM_COMMAND packs two numbers into wparam: the item's id in the low 16 bits and its notification
// in the high 16. 0x03000070 is id 112, NameEdit, with 0x0300, EN_CHANGE.
std::uint16_t command_id(std::uint64_t wparam)
{
    return static_cast<std::uint16_t>(wparam & 0xFFFF);
}

std::uint16_t notification(std::uint64_t wparam)
{
    return static_cast<std::uint16_t>((wparam >> 16) & 0xFFFF);
}

// The file row: an edit line to type a path into, or a read-only path.
void file_rows(DialogTemplate& dialog, bool editable)
{
    dialog.add_item(Heading, DialogItemKind::label, 10, 10, 280, 14, Text);
    dialog.add_item(FileLabel, DialogItemKind::label, 10, 30, 280, 10, Text);
    if (editable)
        dialog.add_item(FileText, DialogItemKind::edit, 10, 42, 214, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
    else
        dialog.add_item(FileText, DialogItemKind::label, 10, 42, 214, 20, PathText);
    dialog.add_item(ChangeButton, DialogItemKind::button, 230, 42, 60, 14, WS_TABSTOP);
}

// Ends a template, as the height depends on where the rows stopped: the buttons start 6 below y
// and are 14 high, which leaves 10 under them in a height of y + 30.
void end_buttons(DialogTemplate& dialog, int y, std::uint32_t ok_style, std::uint32_t cancel_style)
{
    dialog.add_item(IDOK, DialogItemKind::button, 164, y + 6, 60, 14, WS_TABSTOP | ok_style);
    dialog.add_item(IDCANCEL, DialogItemKind::button, 230, y + 6, 60, 14, WS_TABSTOP | cancel_style);
    dialog.height = y + 30;
}

std::string folder_of(const std::string& file)
{
    // Empty for a bare file name such as "shop.zip"; the save picker then gets no start folder.
    return std::filesystem::path(file).parent_path().string();
}

// Sets what the three dialogs have in common. It relies on Heading, IDOK and IDCANCEL having the
// same ids in each template.
void start_dialog(DialogHost& host, std::string_view heading, std::string_view ok, UiLanguage language,
                  int default_button)
{
    host.set_caption(heading);
    host.set_item_text(Heading, heading);
    host.set_heading(Heading);
    host.set_item_text(IDOK, ok);
    host.set_item_text(IDCANCEL, ui_text(language, UiTextId::wizard_cancel));
    host.set_default(default_button);
}

// A path reads left to right in every language: in Arabic its leading "/" would move to its end.
void show_file(DialogHost& host, const std::string& file, UiLanguage language)
{
    // What is shown may differ from the path itself, so the dialogs that use this keep the plain
    // path in state.answer.file and don't read it back from the label.
    host.set_item_text(FileText, embed_ltr(file, language));
}

// Ticks in the order of the plan's folders, at most MostFolders of them. A folder past the limit
// has no box and gets no tick, which the size text and the start request both take as "keep it in
// the backup".
std::vector<bool> folder_ticks(const BackupDialogState& state, const DialogHost& host)
{
    std::vector<bool> ticks;
    for (std::size_t index = 0; index < state.plan.folders.size() && index < MostFolders; ++index)
        ticks.push_back(host.checked(FirstFolder + static_cast<int>(index)));
    return ticks;
}

void show_backup_size(BackupDialogState& state, DialogHost& host)
{
    // The box exists just when the plan has a database, so the plan is tested before the box is
    // read.
    const bool database = state.plan.database && host.checked(DatabaseBox);
    host.set_item_text(SizeText, backup_size_text(state.plan, database, folder_ticks(state, host), state.language));
}

void init_backup_dialog(BackupDialogState& state, DialogHost& host)
{
    const BackupDialogTexts texts = backup_dialog_texts(state.plan, state.language);
    start_dialog(host, texts.heading, texts.ok_button, state.language, IDOK);
    host.set_item_text(FileLabel, texts.save_as_label);
    // The plain path, not show_file's form: take_backup_file reads this text back as the path, so
    // anything added for display would end up in the file name.
    host.set_item_text(FileText, state.answer.file);
    host.set_item_text(ChangeButton, texts.change_button);
    if (state.plan.database) {
        host.set_item_text(IncludeLabel, texts.include_label);
        host.set_item_text(DatabaseBox, texts.database_label);
        host.set_item_text(DatabaseDetail, texts.database_detail);
        host.set_checked(DatabaseBox, true);
        host.set_item_access(DatabaseBox, texts.database_label, texts.database_detail);
    }
    host.set_item_text(LeaveOutLabel, texts.leave_out_label);
    // Stops at the same limit as the template, so that no text or tick goes to a box that was not
    // made.
    for (std::size_t index = 0; index < texts.folders.size() && index < MostFolders; ++index) {
        const int box = FirstFolder + static_cast<int>(index);
        host.set_item_text(box, texts.folders[index].name);
        host.set_item_text(FirstFolderDetail + static_cast<int>(index), texts.folders[index].detail);
        host.set_checked(box, true);
        host.set_item_access(box, texts.folders[index].name, texts.folders[index].detail);
    }
    // Comes after the ticks are set, because it reads them back from the boxes; any earlier and
    // the first size would count the folders that start left out.
    show_backup_size(state, host);
    host.focus_item(IDOK);
}

// The save picker over the dialog, proposing `path`; the chosen file goes into the file box.
void pick_backup_file(BackupDialogState& state, DialogHost& host, const std::string& path)
{
    // Folder and name are handed over apart: "/backups/shop.zip" opens in "/backups" with
    // "shop.zip" proposed. Cancelling leaves the file box as it was.
    const auto chosen = choose_save_file(host.window(), ui_text(state.language, UiTextId::save_backup), folder_of(path),
                                         std::filesystem::path(path).filename().string());
    if (chosen && !chosen->empty())
        host.set_item_text(FileText, with_zip_extension(*chosen));
}

// Back up: a full path ends the question; any other text is first made whole by the picker.
void take_backup_file(BackupDialogState& state, DialogHost& host)
{
    // The extension is added before the test, so "sites/shop" becomes "sites/shop.zip", fails as
    // not full, and the picker proposes "shop.zip" in "sites". The dialog stays open after the
    // picker, and Back up has to be pressed again to accept what it put in the box.
    const std::string path = with_zip_extension(host.item_text(FileText));
    if (!is_full_backup_path(path)) {
        pick_backup_file(state, host, path);
        host.focus_item(FileText);
        return;
    }
    // The answer is written just before the end, from the boxes as they stand now; clicks on them
    // before this changed nothing but the size line.
    state.answer.file = path;
    state.answer.include_database = state.plan.database && host.checked(DatabaseBox);
    state.answer.leave_out = folder_ticks(state, host);
    host.end(IDOK);
}

// Cancelled and empty both come back as none, so callers have a single case to test before they
// replace the loaded file.
std::optional<std::string> choose_backup_file(DialogHost& host, UiLanguage language, const std::string& start_folder)
{
    const auto chosen = choose_open_file(host.window(), ui_text(language, UiTextId::choose_zephrakon_backup),
                                         start_folder, ui_text(language, UiTextId::zip_files), "*.zip");
    if (!chosen || chosen->empty())
        return std::nullopt;
    return chosen;
}

std::string unusable_text(const BackupSummary& summary, UiLanguage language)
{
    return ui_text_format(language, UiTextId::file_cant_used, {summary.error});
}

// Works out from the summary and the ticks what can be used. It runs after each loaded file and
// each click on the files or database box, so it must give the right state from any earlier one.
void restore_update_buttons(const RestoreDialogState& state, DialogHost& host)
{
    const bool ok = state.summary.ok;
    const bool database = ok && state.summary.has_database && !state.database.empty();
    host.enable_item(RestoreDatabaseBox, database);
    // Cleared before OK is worked out below; otherwise a tick left from an earlier file could keep
    // OK on with nothing to restore.
    if (!database)
        host.set_checked(RestoreDatabaseBox, false);
    // Switching the files box off greys this box but leaves its tick, so the user's choice is
    // still there when files are ticked again. take_restore drops the tick while files are off.
    host.enable_item(InstallBox, ok && host.checked(FilesBox) && !state.summary.left_out.empty());
    host.enable_item(IDOK, ok && (host.checked(FilesBox) || host.checked(RestoreDatabaseBox)));
}

// Replaces the loaded backup, usable or not. The database and install ticks are set afresh for
// each file, while the files tick stays as the user left it. An unusable file shows its reason in
// the description and ends with OK off.
void restore_load_file(RestoreDialogState& state, DialogHost& host, const std::string& file)
{
    state.answer.file = file;
    show_file(host, file, state.language);
    state.summary = read_backup_summary(file);
    const BackupSummary& summary = state.summary;
    host.set_item_text(Description,
                       summary.ok ? restore_backup_description(summary, state.language)
                                  : unusable_text(summary, state.language));
    // Only ever sets the tick; restore_update_buttons at the end clears it when the new file has
    // no database.
    if (summary.ok && summary.has_database && !state.database.empty())
        host.set_checked(RestoreDatabaseBox, true);
    // Installing starts ticked for a backup made here. One made elsewhere starts unticked, and the
    // note shows if it left folders out, so the user has to choose the install.
    host.set_checked(InstallBox, summary.ok && summary.made_here);
    host.show_item(ElsewhereNote, summary.ok && !summary.made_here && !summary.left_out.empty());
    restore_update_buttons(state, host);
}

void init_restore_dialog(RestoreDialogState& state, DialogHost& host)
{
    const RestoreDialogTexts texts = restore_dialog_texts(state.project, state.database, state.language);
    // Enter alone never replaces a project: Cancel is the default; Restore takes a click or its focus.
    start_dialog(host, texts.heading, texts.ok_button, state.language, IDCANCEL);
    host.set_item_text(FileLabel, texts.backup_label);
    host.set_item_text(ChangeButton, texts.choose_button);
    host.set_item_text(FilesBox, texts.files_box);
    host.set_item_text(FilesNote, texts.files_note);
    // Set before any file is loaded, as restore_update_buttons reads this tick to decide on the
    // install box and OK.
    host.set_checked(FilesBox, true);
    host.set_item_access(FilesBox, texts.files_box, texts.files_note);
    if (!state.database.empty()) {
        host.set_item_text(RestoreDatabaseBox, texts.database_box);
        host.set_item_text(RestoreDatabaseNote, texts.database_note);
        host.set_item_access(RestoreDatabaseBox, texts.database_box, texts.database_note);
    }
    host.set_item_text(InstallBox, texts.install_box);
    host.set_item_text(ElsewhereNote, texts.made_elsewhere_warning);
    host.set_item_text(StopNote, texts.stop_note);
    // Hidden up front because the path without a file below doesn't touch the note.
    host.show_item(ElsewhereNote, false);
    if (state.answer.file.empty())
        restore_update_buttons(state, host);
    else
        restore_load_file(state, host, state.answer.file);
    // Focus goes to Cancel too, in line with the default button, so that Space doesn't restore
    // either.
    host.focus_item(IDCANCEL);
}

void take_restore(RestoreDialogState& state, DialogHost& host)
{
    // Tests the summary itself instead of relying on the greyed button. With neither files nor
    // database ticked the dialog simply stays open.
    if (!state.summary.ok)
        return;
    state.answer.files = host.checked(FilesBox);
    state.answer.database = !state.database.empty() && host.checked(RestoreDatabaseBox);
    state.answer.install = state.answer.files && host.checked(InstallBox);
    if (state.answer.files || state.answer.database)
        host.end(IDOK);
}

// name_taken may be unset; then no name counts as taken. Both the live check and the final one
// come through here, so they can't disagree on the rule.
bool usable_name(const FromBackupDialogState& state, const std::string& name)
{
    return valid_project_name(name) && !(state.name_taken && state.name_taken(name));
}

// Brings the place, the hint and OK in line with the name box. An empty name shows neither place
// nor hint. A malformed name and a taken one get the same hint.
void from_backup_name_changed(FromBackupDialogState& state, DialogHost& host)
{
    const std::string name = host.item_text(NameEdit);
    const bool usable = usable_name(state, name);
    host.set_item_text(
        PlaceText, name.empty() ? std::string() : new_project_place_text(state.parent_folder, name, state.language));
    host.set_item_text(NameHint,
                       usable || name.empty()
                           ? std::string()
                           : std::string(ui_text(state.language, UiTextId::lower_case_letters_digits_not)));
    // The summary is part of the test, so typing a good name can't turn OK on while the chosen
    // file is unusable.
    host.enable_item(IDOK, usable && state.summary.ok);
}

// Replaces the loaded backup and proposes a name for it, over whatever was in the name box. An
// unusable file returns early: the name stays, but OK goes off and the lines about the backup's
// contents are hidden.
void from_backup_load_file(FromBackupDialogState& state, DialogHost& host, const std::string& file)
{
    state.answer.file = file;
    show_file(host, file, state.language);
    state.summary = read_backup_summary(file);
    const BackupSummary& summary = state.summary;
    if (!summary.ok) {
        host.set_item_text(Description, unusable_text(summary, state.language));
        for (const int id : {FromDatabaseNote, InstallBox, ElsewhereNote})
            host.show_item(id, false);
        host.enable_item(IDOK, false);
        return;
    }
    host.set_item_text(Description, from_backup_description(summary, state.language));
    // Filling the box can come back to the procedure as EN_CHANGE; the flag makes it skip that,
    // and the call at the end updates the dialog once, after the boxes are set. It must be cleared
    // again, or the user's own typing would be ignored.
    state.filling_name = true;
    host.set_item_text(NameEdit, core::copy_name(summary.name, [&](const std::string& name) {
                           return state.name_taken && state.name_taken(name);
                       }));
    state.filling_name = false;
    const bool left_out = !summary.left_out.empty();
    host.show_item(FromDatabaseNote, summary.has_database);
    host.show_item(InstallBox, left_out);
    // A backup that left nothing out also clears the tick, so a hidden box doesn't carry one over
    // from an earlier file.
    host.set_checked(InstallBox, left_out && summary.made_here);
    host.show_item(ElsewhereNote, left_out && !summary.made_here);
    from_backup_name_changed(state, host);
}

void init_from_backup_dialog(FromBackupDialogState& state, DialogHost& host)
{
    const FromBackupDialogTexts texts = from_backup_dialog_texts(state.language);
    start_dialog(host, texts.title, texts.ok_button, state.language, IDOK);
    host.set_item_text(FileLabel, texts.backup_label);
    host.set_item_text(ChangeButton, texts.choose_button);
    host.set_item_text(NameLabel, texts.name_label);
    host.set_item_access(NameEdit, texts.name_label, "");
    host.set_max_length(NameEdit, 63);
    host.set_item_text(FromDatabaseNote, texts.database_note);
    host.set_item_text(InstallBox, texts.install_box);
    host.set_item_text(ElsewhereNote, texts.made_elsewhere_warning);
    // A file given by the caller is loaded after the texts are in place, and the name is the next
    // thing to settle. Without one, choosing a file is the only way on, so the content lines are
    // hidden, OK is off and the focus starts on that button.
    if (!state.answer.file.empty()) {
        from_backup_load_file(state, host, state.answer.file);
        host.focus_item(NameEdit);
        return;
    }
    for (const int id : {FromDatabaseNote, InstallBox, ElsewhereNote})
        host.show_item(id, false);
    host.enable_item(IDOK, false);
    host.focus_item(ChangeButton);
}

void take_from_backup(FromBackupDialogState& state, DialogHost& host)
{
    // Read and tested again at the click: a name taken since the last keystroke is refused here,
    // and the dialog stays open.
    const std::string name = host.item_text(NameEdit);
    if (!state.summary.ok || !usable_name(state, name))
        return;
    state.answer.name = name;
    state.answer.install = !state.summary.left_out.empty() && host.checked(InstallBox);
    host.end(IDOK);
}

// Runs one question; its answer when the user chose OK.
template <typename State, typename Answer>
std::optional<Answer> run_question(NativeWindow* owner, const DialogTemplate& dialog, State& state,
                                   std::int64_t (*procedure)(State&, DialogHost&, std::uint32_t, std::uint64_t),
                                   const Answer& answer)
{
    // `answer` must refer to the answer inside `state`. The procedure writes there while this call
    // runs, so a copy passed in would come back as it was before the dialog opened.
    const int result = run_modal_dialog(owner, dialog,
                                        [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam,
                                            std::int64_t) { return procedure(state, host, message, wparam); });
    if (result != IDOK)
        return std::nullopt;
    return answer;
}

}  // namespace

bool is_full_backup_path(std::string_view path)
{
    // Looks at the first character alone: "/backups/shop.zip" passes, while "shop.zip" and
    // "~/shop.zip" go to the picker.
    return !path.empty() && path.front() == '/';
}

// Rows are stacked by y, and parts the plan lacks take no room. With a database and one folder y
// runs 66, 108, 122, 150; the size line lands at 152, the buttons at 170 and the height is 194.
DialogTemplate backup_dialog_template(const client::BackupPlan& plan, bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(300, 0, right_to_left);
    file_rows(dialog, true);
    int y = 66;
    if (plan.database) {
        dialog.add_item(IncludeLabel, DialogItemKind::label, 10, y, 280, 10, Text);
        dialog.add_item(DatabaseBox, DialogItemKind::button, 10, y + 14, 280, 12, Checkbox);
        dialog.add_item(DatabaseDetail, DialogItemKind::label, 22, y + 27, 268, 10, Text);
        y += 42;
    }
    if (!plan.folders.empty()) {
        dialog.add_item(LeaveOutLabel, DialogItemKind::label, 10, y, 280, 10, Text);
        y += 14;
    }
    for (std::size_t index = 0; index < plan.folders.size() && index < MostFolders; ++index) {
        const int at = static_cast<int>(index);
        dialog.add_item(FirstFolder + at, DialogItemKind::button, 10, y, 280, 12, Checkbox);
        dialog.add_item(FirstFolderDetail + at, DialogItemKind::label, 22, y + 13, 268, 10, Text);
        y += 28;
    }
    dialog.add_item(SizeText, DialogItemKind::label, 10, y + 2, 280, 10, Text);
    end_buttons(dialog, y + 14, BS_DEFPUSHBUTTON, 0);
    return dialog;
}

std::int64_t backup_dialog_proc(BackupDialogState& state, DialogHost& host, std::uint32_t message, std::uint64_t wparam)
{
    if (message == WM_INITDIALOG) {
        init_backup_dialog(state, host);
        return 0;
    }
    // Typing in the file box also sends WM_COMMAND, but with an edit notification, so it ends
    // here; the path is read when a button needs it.
    if (message != WM_COMMAND || notification(wparam) != BN_CLICKED)
        return 0;
    const int id = command_id(wparam);
    if (id == ChangeButton)
        pick_backup_file(state, host, with_zip_extension(host.item_text(FileText)));
    else if (id == IDOK)
        take_backup_file(state, host);
    else if (id == IDCANCEL)
        host.end(IDCANCEL);
    else if (id == DatabaseBox || (id >= FirstFolder && id < FirstFolder + static_cast<int>(MostFolders)))
        show_backup_size(state, host);
    return 0;
}

std::optional<BackupAnswer> ask_backup(NativeWindow* owner, UiLanguage language, const client::BackupPlan& plan)
{
    BackupDialogState state{plan, language, {}};
    // Without a backups folder the proposal is the bare file name, which the picker makes whole.
    const std::string folder = backups_folder_text();
    // The plan's own file comes first, then the project's name in the backups folder: "/backups"
    // and "shop" give "/backups/shop.zip".
    state.answer.file = !plan.default_file.empty() ? plan.default_file
        : folder.empty()                           ? plan.name + ".zip"
                                                   : folder + "/" + plan.name + ".zip";
    return run_question(owner, backup_dialog_template(plan, is_rtl(language)), state, &backup_dialog_proc,
                        state.answer);
}

// The rows below the database move down 28 when it is there: the install box goes from 120 to 148
// and the dialog's height from 196 to 224.
DialogTemplate restore_dialog_template(bool with_database, bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(300, 0, right_to_left);
    file_rows(dialog, false);
    // Two lines: why a file can't be used often takes both.
    dialog.add_item(Description, DialogItemKind::label, 10, 66, 280, 20, Text);
    dialog.add_item(FilesBox, DialogItemKind::button, 10, 92, 280, 12, Checkbox);
    dialog.add_item(FilesNote, DialogItemKind::label, 22, 105, 268, 10, Text);
    int y = 120;
    if (with_database) {
        dialog.add_item(RestoreDatabaseBox, DialogItemKind::button, 10, y, 280, 12, Checkbox);
        dialog.add_item(RestoreDatabaseNote, DialogItemKind::label, 22, y + 13, 268, 10, Text);
        y += 28;
    }
    dialog.add_item(InstallBox, DialogItemKind::button, 10, y, 280, 12, Checkbox);
    dialog.add_item(ElsewhereNote, DialogItemKind::label, 22, y + 13, 268, 18, Text);
    dialog.add_item(StopNote, DialogItemKind::label, 10, y + 34, 280, 10, Text);
    // Cancel has the default style here and is also named the default in init_restore_dialog; the
    // two have to agree.
    end_buttons(dialog, y + 46, BS_OWNERDRAW, BS_DEFPUSHBUTTON);
    return dialog;
}

std::int64_t restore_dialog_proc(RestoreDialogState& state, DialogHost& host, std::uint32_t message,
                                 std::uint64_t wparam)
{
    if (message == WM_INITDIALOG) {
        init_restore_dialog(state, host);
        return 0;
    }
    if (message != WM_COMMAND || notification(wparam) != BN_CLICKED)
        return 0;
    const int id = command_id(wparam);
    if (id == ChangeButton) {
        // A cancelled picker leaves the loaded file and its ticks untouched.
        if (const auto chosen = choose_backup_file(host, state.language, state.backups_folder))
            restore_load_file(state, host, *chosen);
    } else if (id == IDOK) {
        take_restore(state, host);
    } else if (id == IDCANCEL) {
        host.end(IDCANCEL);
    } else if (id == FilesBox || id == RestoreDatabaseBox) {
        restore_update_buttons(state, host);
    }
    return 0;
}

std::optional<RestoreAnswer> ask_restore(NativeWindow* owner, UiLanguage language, const std::string& project,
                                         const std::string& database, const std::string& backups_folder,
                                         const std::string& file)
{
    RestoreDialogState state{project, database, backups_folder, language, {}, {}};
    state.answer.file = file;
    // The template gets its database rows by the same test, a non-empty name, that
    // init_restore_dialog uses to fill them; change both together.
    return run_question(owner, restore_dialog_template(!database.empty(), is_rtl(language)), state,
                        &restore_dialog_proc, state.answer);
}

DialogTemplate from_backup_dialog_template(bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(300, 0, right_to_left);
    file_rows(dialog, false);
    dialog.add_item(Description, DialogItemKind::label, 10, 66, 280, 20, Text);
    dialog.add_item(NameLabel, DialogItemKind::label, 10, 90, 280, 10, Text);
    // ES_LOWERCASE turns capitals into small letters as they are typed, so they don't make the
    // name unusable.
    dialog.add_item(NameEdit, DialogItemKind::edit, 10, 102, 280, 14,
                    WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_LOWERCASE);
    dialog.add_item(NameHint, DialogItemKind::label, 10, 119, 280, 10, Text);
    dialog.add_item(PlaceText, DialogItemKind::label, 10, 131, 280, 20, PathText);
    dialog.add_item(FromDatabaseNote, DialogItemKind::label, 10, 154, 280, 18, Text);
    dialog.add_item(InstallBox, DialogItemKind::button, 10, 176, 280, 12, Checkbox);
    dialog.add_item(ElsewhereNote, DialogItemKind::label, 22, 189, 268, 18, Text);
    // A fixed place, unlike in the other two dialogs: rows are hidden and shown as files change,
    // and their room is kept, so the height stays 240.
    end_buttons(dialog, 210, BS_DEFPUSHBUTTON, 0);
    return dialog;
}

std::int64_t from_backup_dialog_proc(FromBackupDialogState& state, DialogHost& host, std::uint32_t message,
                                     std::uint64_t wparam)
{
    if (message == WM_INITDIALOG) {
        init_from_backup_dialog(state, host);
        return 0;
    }
    // Clicks can't be filtered here as in the other procedures, because the name box reports
    // through EN_CHANGE; each button tests `clicked` instead.
    if (message != WM_COMMAND)
        return 0;
    const int id = command_id(wparam);
    const bool clicked = notification(wparam) == BN_CLICKED;
    if (id == NameEdit && notification(wparam) == EN_CHANGE) {
        // Skips the change that from_backup_load_file makes itself; it updates the dialog when it
        // is done.
        if (!state.filling_name)
            from_backup_name_changed(state, host);
    } else if (id == ChangeButton && clicked) {
        if (const auto chosen = choose_backup_file(host, state.language, backups_folder_text()))
            from_backup_load_file(state, host, *chosen);
    } else if (id == IDOK && clicked) {
        take_from_backup(state, host);
    } else if (id == IDCANCEL && clicked) {
        host.end(IDCANCEL);
    }
    return 0;
}

std::optional<FromBackupAnswer> ask_from_backup(NativeWindow* owner, UiLanguage language, const std::string& file,
                                                const std::string& parent_folder, const NameTaken& name_taken)
{
    FromBackupDialogState state{parent_folder, name_taken, language, {}, {}, false};
    // An empty file opens the dialog with nothing chosen yet.
    state.answer.file = file;
    return run_question(owner, from_backup_dialog_template(is_rtl(language)), state, &from_backup_dialog_proc,
                        state.answer);
}

}  // namespace zephrakon::window
