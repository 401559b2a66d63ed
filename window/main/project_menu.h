#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/projects/project_info.h"
#include "window/shell/ui_language.h"
#include "window/shell/ui_text_id.h"

// The project row's context menu: the project's open actions and its switches. Which entries
// show and which can be chosen, from the project and the window's state alone. Rename, back-up,
// restore and removal come with their own pages, and so does choosing a code editor: until then
// those entries aren't offered.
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
    bool on = false;            // the switch as the row shows it
    bool keep_running = false;  // as the row shows it
    bool connected = false;     // the connection state is exactly "connected"
    bool busy = false;          // a rename or removal of the project is on its way
};

// The entries in order; the editor's entry only when an editor was found (`editor_name`).
[[nodiscard]] std::vector<MenuItem> project_menu_items(const window::ProjectInfo& project,
                                                       const ProjectMenuFlags& flags, std::string_view editor_name);

// The text shown for an item: "Open in {0}" with the editor's name, else the text by id.
[[nodiscard]] std::string menu_item_text(const MenuItem& item, window::UiLanguage language,
                                         std::string_view editor_name);

// The icon drawn beside a command: globe 0, folder 1, terminal 2, code 3, copy 5, power 6.
[[nodiscard]] std::optional<std::uint8_t> menu_item_icon(MenuCommand command);

// The command of the id a menu gave back, when it names an enabled item; none for 0 (dismissed).
[[nodiscard]] std::optional<MenuCommand> chosen_command(const std::vector<MenuItem>& items, int id);

}  // namespace zephrakon::window
