/*
 * Builds a project's context menu as plain data and reads the choice back from it.
 * project_menu_items decides which entries exist and which are enabled, menu_item_text and
 * menu_item_icon supply what is drawn for each, and chosen_command turns the returned id into a
 * command. Pass chosen_command the same list that was shown, because it checks the id against that
 * list's enabled flags.
 */
#include "window/main/project_menu.h"

#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

std::vector<MenuItem> project_menu_items(const window::ProjectInfo& project, const ProjectMenuFlags& flags,
                                         std::string_view editor_name)
{
    // Opening and copying the address share this condition, while the folder entries need only a
    // path, so a project in the problem state can still have its folder opened.
    bool openable = window::is_local_address(project.address) &&
        project.state != window::ProjectState::needs_download && project.state != window::ProjectState::problem;
    bool has_folder = !project.path.empty();
    bool may_change = flags.connected && !flags.busy;
    std::vector<MenuItem> items;
    items.push_back({MenuCommand::open_in_browser, UiTextId::open_browser, openable, false});
    items.push_back({MenuCommand::open_folder, UiTextId::open_folder, has_folder, false});
    items.push_back({MenuCommand::open_terminal, UiTextId::open_terminal, has_folder, false});
    if (!editor_name.empty())
        items.push_back({MenuCommand::open_in_editor, UiTextId::project_open, has_folder, false});
    items.push_back({MenuCommand::copy_address, UiTextId::copy_address, openable, false});
    // A default MenuItem is the separator: its command is separator and it is disabled.
    items.push_back({});
    // This label names the action to come, so a project that is on shows turn_off. The entry below
    // keeps one label and shows its state with the check mark instead.
    items.push_back({MenuCommand::turn_on_off, flags.on ? UiTextId::turn_off : UiTextId::turn, may_change, false});
    items.push_back({MenuCommand::keep_running, UiTextId::main_keep_running, may_change, flags.keep_running});
    return items;
}

std::string menu_item_text(const MenuItem& item, window::UiLanguage language, std::string_view editor_name)
{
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
    default:
        return std::nullopt;
    }
}

std::optional<MenuCommand> chosen_command(const std::vector<MenuItem>& items, int id)
{
    for (const auto& item : items) {
        // Ids are shifted by one so that 0 can mean dismissed: open_in_browser is 1 and comes back
        // as 2. Id 1 would be the separator, which is refused.
        if (item.command != MenuCommand::separator && item.enabled && static_cast<int>(item.command) + 1 == id)
            return item.command;
    }
    return std::nullopt;
}

}  // namespace zephrakon::window
