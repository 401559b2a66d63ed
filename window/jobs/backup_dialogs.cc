#include "window/jobs/backup_dialogs.h"

#include <filesystem>

#include "platform/ui/questions.h"
#include "platform/ui/window_messages.h"
#include "window/projects/project_info.h"
#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using namespace platform;

constexpr std::uint32_t Checkbox = BS_AUTOCHECKBOX | BS_TOP | BS_MULTILINE | WS_TABSTOP;
constexpr std::uint32_t Text = SS_NOPREFIX;
constexpr std::uint32_t PathText = SS_NOPREFIX | SS_EDITCONTROL;
// The items every backup question shares.
constexpr int Heading = 101;
constexpr int FileLabel = 102;
constexpr int FileText = 103;
constexpr int ChangeButton = 104;
// The backup dialog's.
constexpr int IncludeLabel = 105;
constexpr int DatabaseBox = 106;
constexpr int DatabaseDetail = 107;
constexpr int LeaveOutLabel = 108;
constexpr int SizeText = 109;
constexpr int FirstFolder = 130;  // a box and a detail line per folder
// The restore dialog's.
constexpr int FilesBox = 106;
constexpr int FilesNote = 107;
constexpr int RestoreDatabaseBox = 108;
constexpr int RestoreDatabaseNote = 109;
constexpr int InstallBox = 110;
constexpr int ElsewhereNote = 111;
constexpr int StopNote = 112;
// The from-backup dialog's.
constexpr int NameLabel = 105;
constexpr int NameEdit = 106;
constexpr int PlaceText = 107;
constexpr int FromDatabaseNote = 108;
constexpr int FromInstallBox = 109;
constexpr int FromElsewhereNote = 110;

std::uint16_t command_id(std::uint64_t wparam)
{
    return static_cast<std::uint16_t>(wparam & 0xFFFF);
}

std::uint16_t notification(std::uint64_t wparam)
{
    return static_cast<std::uint16_t>((wparam >> 16) & 0xFFFF);
}

void file_rows(DialogTemplate& dialog)
{
    dialog.add_item(Heading, DialogItemKind::label, 10, 10, 280, 14, Text);
    dialog.add_item(FileLabel, DialogItemKind::label, 10, 30, 280, 10, Text);
    dialog.add_item(FileText, DialogItemKind::label, 10, 42, 214, 20, PathText);
    dialog.add_item(ChangeButton, DialogItemKind::button, 230, 42, 60, 14, WS_TABSTOP);
}

void end_buttons(DialogTemplate& dialog, int y)
{
    dialog.add_item(IDOK, DialogItemKind::button, 164, y + 6, 60, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    dialog.add_item(IDCANCEL, DialogItemKind::button, 230, y + 6, 60, 14, WS_TABSTOP);
    dialog.height = y + 30;
}

std::string folder_of(const std::string& file)
{
    return std::filesystem::path(file).parent_path().string();
}

void start_dialog(DialogHost& host, std::string_view caption, std::string_view heading, std::string_view ok,
                  UiLanguage language)
{
    host.set_caption(caption);
    host.set_item_text(Heading, heading);
    host.set_heading(Heading);
    host.set_item_text(IDOK, ok);
    host.set_item_text(IDCANCEL, ui_text(language, UiTextId::wizard_cancel));
    host.set_default(IDOK);
}

// A path reads left to right in every language: in Arabic its leading "/" would move to its end.
void show_file(DialogHost& host, const std::string& file, UiLanguage language)
{
    host.set_item_text(FileText, embed_ltr(file, language));
}

std::vector<bool> folder_ticks(const BackupDialogState& state, const DialogHost& host)
{
    std::vector<bool> ticks;
    for (std::size_t index = 0; index < state.plan.folders.size(); ++index)
        ticks.push_back(host.checked(FirstFolder + static_cast<int>(index) * 2));
    return ticks;
}

void show_backup_size(BackupDialogState& state, DialogHost& host)
{
    const bool database = state.plan.database && host.checked(DatabaseBox);
    host.set_item_text(SizeText, backup_size_text(state.plan, database, folder_ticks(state, host), state.language));
}

void init_backup_dialog(BackupDialogState& state, DialogHost& host)
{
    const BackupDialogTexts texts = backup_dialog_texts(state.plan, state.language);
    start_dialog(host, texts.heading, texts.heading, texts.ok_button, state.language);
    host.set_item_text(FileLabel, texts.save_as_label);
    show_file(host, state.answer.file, state.language);
    host.set_item_text(ChangeButton, texts.change_button);
    host.set_item_text(IncludeLabel, texts.include_label);
    if (state.plan.database) {
        host.set_item_text(DatabaseBox, texts.database_label);
        host.set_item_text(DatabaseDetail, texts.database_detail);
        host.set_checked(DatabaseBox, true);
    }
    host.set_item_text(LeaveOutLabel, texts.leave_out_label);
    for (std::size_t index = 0; index < texts.folders.size(); ++index) {
        const int box = FirstFolder + static_cast<int>(index) * 2;
        host.set_item_text(box, texts.folders[index].name);
        host.set_item_text(box + 1, texts.folders[index].detail);
    }
    show_backup_size(state, host);
    host.enable_item(IDOK, !state.answer.file.empty());
    host.focus_item(IDOK);
}

void change_backup_file(BackupDialogState& state, DialogHost& host)
{
    const std::string current = state.answer.file;
    const auto chosen = choose_save_file(host.window(), ui_text(state.language, UiTextId::save_backup),
                                         folder_of(current), std::filesystem::path(current).filename().string());
    if (!chosen || chosen->empty())
        return;
    state.answer.file = with_zip_extension(*chosen);
    show_file(host, state.answer.file, state.language);
    host.enable_item(IDOK, true);
}

bool choose_backup_file(DialogHost& host, UiLanguage language, const std::string& start_folder, std::string& file)
{
    const auto chosen = choose_open_file(host.window(), ui_text(language, UiTextId::choose_zephrakon_backup),
                                         start_folder, ui_text(language, UiTextId::zip_files), "*.zip");
    if (!chosen || chosen->empty())
        return false;
    file = *chosen;
    show_file(host, file, language);
    return true;
}

void check_restore(RestoreDialogState& state, DialogHost& host)
{
    const bool database = !state.database.empty() && host.checked(RestoreDatabaseBox);
    host.enable_item(IDOK, !state.answer.file.empty() && (host.checked(FilesBox) || database));
}

void init_restore_dialog(RestoreDialogState& state, DialogHost& host)
{
    const RestoreDialogTexts texts = restore_dialog_texts(state.project, state.database, state.language);
    start_dialog(host, texts.heading, texts.heading, texts.ok_button, state.language);
    host.set_item_text(FileLabel, texts.backup_label);
    show_file(host, state.answer.file, state.language);
    host.set_item_text(ChangeButton, texts.choose_button);
    host.set_item_text(FilesBox, texts.files_box);
    host.set_item_text(FilesNote, texts.files_note);
    host.set_checked(FilesBox, true);
    host.set_item_text(RestoreDatabaseBox, texts.database_box);
    host.set_item_text(RestoreDatabaseNote, texts.database_note);
    host.set_item_text(InstallBox, texts.install_box);
    host.set_item_text(ElsewhereNote, texts.made_elsewhere_warning);
    host.set_item_text(StopNote, texts.stop_note);
    check_restore(state, host);
    host.focus_item(state.answer.file.empty() ? ChangeButton : IDOK);
}

void check_from_backup(FromBackupDialogState& state, DialogHost& host)
{
    const std::string name = host.item_text(NameEdit);
    host.set_item_text(PlaceText, new_project_place_text(state.parent_folder, name, state.language));
    const bool usable = valid_project_name(name) && !(state.name_taken && state.name_taken(name));
    host.enable_item(IDOK, !state.answer.file.empty() && usable);
}

void init_from_backup_dialog(FromBackupDialogState& state, DialogHost& host)
{
    const FromBackupDialogTexts texts = from_backup_dialog_texts(state.language);
    start_dialog(host, texts.title, texts.title, texts.ok_button, state.language);
    host.set_item_text(FileLabel, texts.backup_label);
    show_file(host, state.answer.file, state.language);
    host.set_item_text(ChangeButton, texts.choose_button);
    host.set_item_text(NameLabel, texts.name_label);
    host.set_max_length(NameEdit, 63);
    host.set_item_text(NameEdit, name_from_backup_file(state.answer.file));
    host.set_item_text(FromDatabaseNote, texts.database_note);
    host.set_item_text(FromInstallBox, texts.install_box);
    host.set_item_text(FromElsewhereNote, texts.made_elsewhere_warning);
    check_from_backup(state, host);
    host.focus_item(state.answer.file.empty() ? ChangeButton : NameEdit);
}

// Runs one question; its answer when the user chose OK.
template <typename State, typename Answer>
std::optional<Answer> run_question(NativeWindow* owner, const DialogTemplate& dialog, State& state,
                                   std::int64_t (*procedure)(State&, DialogHost&, std::uint32_t, std::uint64_t),
                                   const Answer& answer)
{
    const int result = run_modal_dialog(owner, dialog,
                                        [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam,
                                            std::int64_t) { return procedure(state, host, message, wparam); });
    if (result != IDOK)
        return std::nullopt;
    return answer;
}

}  // namespace

DialogTemplate backup_dialog_template(const BackupPlan& plan, bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(300, 0, right_to_left);
    file_rows(dialog);
    dialog.add_item(IncludeLabel, DialogItemKind::label, 10, 66, 280, 10, Text);
    int y = 80;
    if (plan.database) {
        dialog.add_item(DatabaseBox, DialogItemKind::button, 10, y, 280, 12, Checkbox);
        dialog.add_item(DatabaseDetail, DialogItemKind::label, 22, y + 13, 268, 10, Text);
        y += 28;
    }
    if (!plan.folders.empty()) {
        dialog.add_item(LeaveOutLabel, DialogItemKind::label, 10, y, 280, 10, Text);
        y += 14;
    }
    for (std::size_t index = 0; index < plan.folders.size(); ++index) {
        const int box = FirstFolder + static_cast<int>(index) * 2;
        dialog.add_item(box, DialogItemKind::button, 10, y, 280, 12, Checkbox);
        dialog.add_item(box + 1, DialogItemKind::label, 22, y + 13, 268, 10, Text);
        y += 28;
    }
    dialog.add_item(SizeText, DialogItemKind::label, 10, y + 2, 280, 10, Text);
    end_buttons(dialog, y + 14);
    return dialog;
}

std::int64_t backup_dialog_proc(BackupDialogState& state, DialogHost& host, std::uint32_t message, std::uint64_t wparam)
{
    if (message == WM_INITDIALOG) {
        init_backup_dialog(state, host);
        return 0;
    }
    if (message != WM_COMMAND || notification(wparam) != BN_CLICKED)
        return 0;
    const int id = command_id(wparam);
    if (id == ChangeButton) {
        change_backup_file(state, host);
    } else if (id == IDOK) {
        state.answer.include_database = state.plan.database && host.checked(DatabaseBox);
        state.answer.leave_out = folder_ticks(state, host);
        host.end(IDOK);
    } else if (id == IDCANCEL) {
        host.end(IDCANCEL);
    } else {
        show_backup_size(state, host);
    }
    return 0;
}

std::optional<BackupAnswer> ask_backup(NativeWindow* owner, UiLanguage language, const BackupPlan& plan)
{
    BackupDialogState state{plan, language, {}};
    state.answer.file = plan.default_file;
    return run_question(owner, backup_dialog_template(plan, is_rtl(language)), state, &backup_dialog_proc,
                        state.answer);
}

DialogTemplate restore_dialog_template(bool with_database, bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(300, 0, right_to_left);
    file_rows(dialog);
    dialog.add_item(FilesBox, DialogItemKind::button, 10, 66, 280, 12, Checkbox);
    dialog.add_item(FilesNote, DialogItemKind::label, 22, 79, 268, 10, Text);
    int y = 94;
    if (with_database) {
        dialog.add_item(RestoreDatabaseBox, DialogItemKind::button, 10, y, 280, 12, Checkbox);
        dialog.add_item(RestoreDatabaseNote, DialogItemKind::label, 22, y + 13, 268, 10, Text);
        y += 28;
    }
    dialog.add_item(InstallBox, DialogItemKind::button, 10, y, 280, 12, Checkbox);
    dialog.add_item(ElsewhereNote, DialogItemKind::label, 22, y + 13, 268, 18, Text);
    dialog.add_item(StopNote, DialogItemKind::label, 10, y + 34, 280, 10, Text);
    end_buttons(dialog, y + 46);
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
        (void)choose_backup_file(host, state.language, state.backups_folder, state.answer.file);
    } else if (id == IDOK) {
        state.answer.files = host.checked(FilesBox);
        state.answer.database = !state.database.empty() && host.checked(RestoreDatabaseBox);
        state.answer.install = host.checked(InstallBox);
        host.end(IDOK);
        return 0;
    } else if (id == IDCANCEL) {
        host.end(IDCANCEL);
        return 0;
    }
    check_restore(state, host);
    return 0;
}

std::optional<RestoreAnswer> ask_restore(NativeWindow* owner, UiLanguage language, const std::string& project,
                                         const std::string& database, const std::string& backups_folder,
                                         const std::string& file)
{
    RestoreDialogState state{project, database, backups_folder, language, {}};
    state.answer.file = file;
    return run_question(owner, restore_dialog_template(!database.empty(), is_rtl(language)), state,
                        &restore_dialog_proc, state.answer);
}

DialogTemplate from_backup_dialog_template(bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(300, 0, right_to_left);
    file_rows(dialog);
    dialog.add_item(NameLabel, DialogItemKind::label, 10, 66, 280, 10, Text);
    dialog.add_item(NameEdit, DialogItemKind::edit, 10, 78, 280, 14,
                    WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_LOWERCASE);
    dialog.add_item(PlaceText, DialogItemKind::label, 10, 96, 280, 20, PathText);
    dialog.add_item(FromDatabaseNote, DialogItemKind::label, 10, 120, 280, 18, Text);
    dialog.add_item(FromInstallBox, DialogItemKind::button, 10, 142, 280, 12, Checkbox);
    dialog.add_item(FromElsewhereNote, DialogItemKind::label, 22, 155, 268, 18, Text);
    end_buttons(dialog, 176);
    return dialog;
}

std::int64_t from_backup_dialog_proc(FromBackupDialogState& state, DialogHost& host, std::uint32_t message,
                                     std::uint64_t wparam)
{
    if (message == WM_INITDIALOG) {
        init_from_backup_dialog(state, host);
        return 0;
    }
    if (message != WM_COMMAND)
        return 0;
    const int id = command_id(wparam);
    if (id == NameEdit && notification(wparam) == EN_CHANGE) {
        check_from_backup(state, host);
    } else if (id == ChangeButton && notification(wparam) == BN_CLICKED) {
        if (choose_backup_file(host, state.language, folder_of(state.answer.file), state.answer.file) &&
            host.item_text(NameEdit).empty())
            host.set_item_text(NameEdit, name_from_backup_file(state.answer.file));
        check_from_backup(state, host);
    } else if (id == IDOK && notification(wparam) == BN_CLICKED) {
        state.answer.name = host.item_text(NameEdit);
        state.answer.install = host.checked(FromInstallBox);
        host.end(IDOK);
    } else if (id == IDCANCEL && notification(wparam) == BN_CLICKED) {
        host.end(IDCANCEL);
    }
    return 0;
}

std::optional<FromBackupAnswer> ask_from_backup(NativeWindow* owner, UiLanguage language, const std::string& file,
                                                const std::string& parent_folder, const NameTaken& name_taken)
{
    FromBackupDialogState state{parent_folder, name_taken, language, {}};
    state.answer.file = file;
    return run_question(owner, from_backup_dialog_template(is_rtl(language)), state, &from_backup_dialog_proc,
                        state.answer);
}

std::string name_from_backup_file(const std::string& file)
{
    std::string stem = std::filesystem::path(file).filename().string();
    if (stem.size() >= 4 && with_zip_extension(stem) == stem)
        stem.resize(stem.size() - 4);
    std::string name;
    for (const char c : stem) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const bool kept = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
        if (kept || (!name.empty() && name.back() != '-'))
            name += kept ? lower : '-';
    }
    while (!name.empty() && name.back() == '-')
        name.pop_back();
    return name;
}

}  // namespace zephrakon::window
