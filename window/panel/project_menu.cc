/*
 * Turns a project's or the Shared sites card's state into a list of menu entries, and the id of a
 * chosen entry back into a command or a list position. Nothing is remembered between the two
 * steps, so chosen_command needs the list the menu was shown with: it checks the enabled flags in
 * that list, not the current state.
 */
#include "window/panel/project_menu.h"

#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

std::vector<MenuItem> project_menu_items(const window::ProjectInfo& project, const ProjectMenuFlags& flags,
                                         std::string_view editor_name)
{
    bool openable = window::is_local_address(project.address) &&
        project.state != window::ProjectState::needs_download && project.state != window::ProjectState::problem;
    bool has_folder = !project.path.empty() && flags.folder_exists;
    // Gates switching, renaming, backing up, restoring and removing alike; opening and copying
    // stay available without a connection.
    bool may_change = flags.connected && !flags.busy;
    bool editor_known = !editor_name.empty();
    // Entries that can't be used are disabled rather than left out, so positions stay fixed.
    // Without a known editor the editor entry stays enabled even with no folder, because it then
    // leads to choosing one. Each {} is a separator, disabled by its defaults.
    return {
        {MenuCommand::open_in_browser, UiTextId::open_browser, openable, false},
        {MenuCommand::open_folder, UiTextId::open_folder, has_folder, false},
        {MenuCommand::open_terminal, UiTextId::open_terminal, has_folder, false},
        {MenuCommand::open_in_editor, editor_known ? UiTextId::project_open : UiTextId::project_choose_code_editor,
         !editor_known || has_folder, false},
        {MenuCommand::copy_address, UiTextId::copy_address, openable, false},
        {},
        {MenuCommand::turn_on_off, flags.on ? UiTextId::turn_off : UiTextId::turn, may_change, false},
        {MenuCommand::keep_running, UiTextId::main_keep_running, may_change, flags.keep_running},
        {},
        {MenuCommand::rename, UiTextId::rename_action, may_change, false},
        {MenuCommand::back_up, UiTextId::back_up_zip, may_change && !project.path.empty(), false},
        {MenuCommand::restore, UiTextId::backup_restore_action, may_change && !project.path.empty(), false},
        {},
        {MenuCommand::remove, UiTextId::project_remove_from_zephrakon, may_change, false},
    };
}

std::vector<MenuItem> shared_menu_items(const window::SharedSitesInfo& shared)
{
    bool openable =
        window::is_localhost_root_url(shared.address) && shared.state != "needs_download" && shared.state != "problem";
    return {
        {MenuCommand::open_in_browser, UiTextId::open_browser, openable, false},
        {MenuCommand::open_folder, UiTextId::open_folder, !shared.dir.empty(), false},
        {},
        {MenuCommand::settings, UiTextId::project_settings_menu, true, false},
    };
}

std::string menu_item_text(const MenuItem& item, window::UiLanguage language, std::string_view editor_name)
{
    // The command can't decide this: open_in_editor also carries the choose-an-editor text, which
    // takes no name.
    if (item.text == UiTextId::project_open)
        return window::ui_text_format(language, UiTextId::project_open, {std::string(editor_name)});
    return std::string(window::ui_text(language, item.text));
}

std::optional<std::uint8_t> menu_item_icon(MenuCommand command)
{
    switch (command) {
    case MenuCommand::open_in_browser:
        return 0;
    case MenuCommand::open_folder:
        return 1;
    case MenuCommand::open_terminal:
        return 2;
    case MenuCommand::open_in_editor:
        return 3;
    case MenuCommand::copy_address:
        return 5;
    case MenuCommand::turn_on_off:
        return 6;
    case MenuCommand::remove:
        return 7;
    default:
        return std::nullopt;
    }
}

std::optional<MenuCommand> chosen_command(const std::vector<MenuItem>& items, int id)
{
    // Ids are the command plus 1, so open_in_browser comes back as 2 and a dismissed menu's 0
    // matches nothing. The separator is skipped because its id would be 1.
    for (const auto& item : items) {
        if (item.command != MenuCommand::separator && item.enabled && static_cast<int>(item.command) + 1 == id)
            return item.command;
    }
    return std::nullopt;
}

int choice_id(std::size_t index)
{
    return static_cast<int>(index) + 1;
}

std::optional<std::size_t> chosen_index(int id, std::size_t count)
{
    // With 3 entries, id 3 gives index 2 and id 4 gives none. Id 0 needs its own check: it isn't
    // above count, and 0 - 1 would wrap to a huge index.
    if (id < 1 || static_cast<std::size_t>(id) > count)
        return std::nullopt;
    return static_cast<std::size_t>(id - 1);
}

}  // namespace zephrakon::window
