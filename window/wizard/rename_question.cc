/*
 * Builds the wording of the rename dialog and of the notices that close a rename or a removal.
 * rename_question runs rename_name_error first, and that verdict steers the rest: the help line,
 * whether the name can be accepted, and whether the typed name or an ellipsis stands in the folder
 * and database lines. Nothing is kept between calls, so each call describes just the project, name
 * and lists it is given.
 */
#include "window/wizard/rename_question.h"

#include <algorithm>

#include "core/names/database_names.h"
#include "window/projects/project_rules.h"
#include "window/projects/remove_question.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

// Measured with size(), so in bytes. The text name_at_most_63_characters states the same limit, so
// the two must change together.
constexpr std::size_t LongestName = 63;
constexpr std::string_view PendingMark = "\u2026";

// Empty for a project without MariaDB. Only a reserved database name gets the second text, which
// also shows the typed name with each '-' turned into '_': "my-shop" appears as "my_shop". While
// the name has a fault, the ellipsis takes its place.
std::string database_line(const ProjectInfo& project, std::string_view typed, bool has_error, UiLanguage language)
{
    if (!uses_mariadb(project))
        return {};
    const std::string database = shown_database_name(project);
    if (!core::is_mariadb_reserved_name(database))
        return ui_text_format(language, UiTextId::database_user_keep_their_names, {database});
    std::string renamed = has_error ? std::string(PendingMark) : std::string(typed);
    std::replace(renamed.begin(), renamed.end(), '-', '_');
    return ui_text_format(language, UiTextId::zephrakon_never_makes_database_called, {database, renamed});
}

}  // namespace

// The order decides which message is shown: the empty and too-long cases come before
// valid_project_name so that they get their own wording instead of the general one about allowed
// characters.
std::optional<std::string> rename_name_error(const ProjectInfo& project, std::string_view typed,
                                             const std::vector<ProjectInfo>& projects, UiLanguage language)
{
    if (typed.empty())
        return std::string(ui_text(language, UiTextId::type_new_name));
    if (typed.size() > LongestName)
        return std::string(ui_text(language, UiTextId::name_at_most_63_characters));
    if (!valid_project_name(typed))
        return std::string(ui_text(language,
                                   typed.starts_with("xn--") ? UiTextId::name_cant_start_with_xn
                                                             : UiTextId::use_only_letters_z_digits));
    if (typed == "phpmyadmin")
        return ui_text_format(language, UiTextId::kept_phpmyadmin, {typed});
    // The project's own entry in the list doesn't count as taken, so an unchanged name is no fault
    // here; rename_question deals with it.
    const bool taken = std::any_of(projects.begin(), projects.end(), [&](const ProjectInfo& other) {
        return other.name == typed && other.name != project.name;
    });
    if (taken)
        return ui_text_format(language, UiTextId::theres_already_project_called, {typed});
    return std::nullopt;
}

window::RenameQuestion rename_question(const ProjectInfo& project, std::string_view typed,
                                       const std::vector<ProjectInfo>& projects, const ServerStatus& servers,
                                       UiLanguage language)
{
    const auto error = rename_name_error(project, typed, projects, language);
    window::RenameQuestion question;
    question.caption = "Zephrakon";
    question.heading = ui_text_format(language, UiTextId::rename_title, {project.name});
    question.label = ui_text(language, UiTextId::new_name);
    question.error = error.has_value();
    // One line serves both purposes: the fault when there is one, otherwise the address the
    // project would have under the typed name.
    question.help = error
        ? *error
        : ui_text_format(language, UiTextId::letters_z_digits_address_becomes, {project_address(typed, servers)});
    // Retyping the current name shows no error, yet it can't be accepted because nothing would
    // change.
    question.acceptable = !error && typed != project.name;
    // Without a known path the folder label and line keep their default values, as there is no
    // folder to name.
    if (!project.path.empty()) {
        question.rename_folder_label = ui_text(language, UiTextId::also_rename_folder);
        question.folder_line = ui_text_format(language, UiTextId::close_editors_terminals_use_first,
                                              {project.path, error ? PendingMark : typed});
    }
    question.database_note = database_line(project, typed, error.has_value(), language);
    question.ok_label = ui_text(language, UiTextId::rename_button);
    question.cancel_label = ui_text(language, UiTextId::wizard_cancel);
    return question;
}

// Only stayed_reason uses the reason and is marked as an error. database_deleted changes the
// wording for not_moved and in_trash alone; the other outcomes read the same either way.
NoticeText removed_text(std::string_view name, bool database_deleted, FolderOutcome outcome, std::string_view reason,
                        UiLanguage language)
{
    switch (outcome) {
    case FolderOutcome::not_moved:
        return {ui_text_format(language,
                               database_deleted ? UiTextId::removed_database_deleted
                                                : UiTextId::removed_from_zephrakon_folder_where,
                               {name}),
                false};
    case FolderOutcome::in_trash:
        return {ui_text_format(language,
                               database_deleted ? UiTextId::removed_database_deleted_folder_in_trash
                                                : UiTextId::removed_folder_in_trash,
                               {name}),
                false};
    case FolderOutcome::gone:
        return {ui_text_format(language, UiTextId::removed_from_zephrakon_folder_gone, {name}), false};
    case FolderOutcome::stayed_reason:
        return {ui_text_format(language, UiTextId::removed_from_zephrakon_but_folder, {name, reason}), true};
    case FolderOutcome::stayed:
        // Leaves the switch for the return below, which also catches a value outside the
        // enumeration, so that every path returns a notice.
        break;
    }
    return {ui_text_format(language, UiTextId::removed_from_zephrakon_folder_stayed, {name}), false};
}

std::string renamed_text(std::string_view old_name, std::string_view new_name, bool folder_moved, UiLanguage language)
{
    return ui_text_format(language, folder_moved ? UiTextId::now_folder : UiTextId::rename_now, {old_name, new_name});
}

}  // namespace zephrakon::window
