#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/projects/project_info.h"
#include "window/projects/shared_sites_info.h"
#include "window/shell/ui_language.h"
#include "window/shell/ui_text_id.h"

// The context menus of a project row and of the Shared sites card, and the choice menus of the
// panel (versions, extensions, display_errors): which entries show, which can be chosen, and the
// ids they are known by. From the project and the window's state alone.
namespace zephrakon::window {

// The numbers are the menu's own; the id a menu gives back is the command plus 1.
enum class MenuCommand : std::uint8_t {
    separator = 0,
    open_in_browser = 1,
    open_folder = 2,
    open_terminal = 3,
    open_in_editor = 4,
    copy_address = 5,
    turn_on_off = 6,
    keep_running = 7,
    settings = 8,
    rename = 9,
    back_up = 10,
    restore = 11,
    remove = 12,
};

struct MenuItem {
    MenuCommand command = MenuCommand::separator;
    window::UiTextId text{};
    bool enabled = false;
    bool checked = false;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// Read when the menu opens.
struct ProjectMenuFlags {
    bool on = false;             // the switch as the row shows it
    bool keep_running = false;   // as the row shows it
    bool connected = false;      // the connection state is exactly "connected"
    bool busy = false;           // a rename, removal or backup of the project is on its way
    bool folder_exists = false;  // the project's folder is there to open
};

// The 14 entries in order: the open actions and the copy, the switches, rename, back up and
// restore, remove. "Open in {0}" names the editor; without one it offers to choose one.
[[nodiscard]] std::vector<MenuItem> project_menu_items(const window::ProjectInfo& project,
                                                       const ProjectMenuFlags& flags, std::string_view editor_name);

// Open in browser, Open folder, a separator, Settings….
[[nodiscard]] std::vector<MenuItem> shared_menu_items(const window::SharedSitesInfo& shared);

// The text shown for an item: "Open in {0}" with the editor's name, else the text by id.
[[nodiscard]] std::string menu_item_text(const MenuItem& item, window::UiLanguage language,
                                         std::string_view editor_name);

// The icon drawn beside a command: globe 0, folder 1, terminal 2, code 3, copy 5, power 6, bin 7.
[[nodiscard]] std::optional<std::uint8_t> menu_item_icon(MenuCommand command);

// The command of the id a menu gave back, when it names an enabled item; none for 0 (dismissed).
[[nodiscard]] std::optional<MenuCommand> chosen_command(const std::vector<MenuItem>& items, int id);

// A choice menu's ids: entry i is i + 1, so every entry of a list of any length has an id of its
// own and 0 stays "dismissed".
[[nodiscard]] int choice_id(std::size_t index);
// The entry of an id a choice menu of `count` entries gave back; none for 0 or an id beyond it.
[[nodiscard]] std::optional<std::size_t> chosen_index(int id, std::size_t count);

}  // namespace zephrakon::window
