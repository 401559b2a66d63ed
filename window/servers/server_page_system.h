#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "platform/ui/popup_menu.h"
#include "window/settings/settings_host.h"
#include "window/shell/edit_box.h"
#include "window/shell/rect.h"
#include "window/shell/ui_text_id.h"

// What the server pages' real systems share: their edit lines, the desktop's opener, the series
// menu and the leave question, each on the settings window. UI thread.
namespace zephrakon::window {

// Answers of the leave question: save first, leave without saving, stay.
enum class LeaveAnswer : std::uint8_t { save = 0, dont_save = 1, cancel = 2 };

// Which way a server page's edit line reads.
enum class LineFlow : std::uint8_t {
    left_to_right = 0,  // in every language: ports, option values, passwords
    page = 1,           // as the window's language does: a search box
};

// Makes the line on the settings window in its body font with the theme's placeholder and text
// colours; nothing without a window.
void make_server_edit_line(SettingsHost& host, EditBox& box, std::int32_t control_id, KeyCallback key, LineFlow flow);
// Puts the line in its field, 8 in from each side and 20 high, hidden when not `visible`. The
// field is in the page's left-to-right pixels, which the canvas mirrors in a right-to-left window;
// the line is a widget of the window's own, so it gets the mirrored place there.
void place_server_edit_line(SettingsHost& host, EditBox& box, const window::Rect& field, bool visible);
// Gives the line the window's theme colours: its typed text and its placeholder. Again after a
// theme change, as GTK's own theme may be the other one.
void colour_server_edit_line(SettingsHost& host, EditBox& box);

// While the service isn't answering: shows `refusal` ("Couldn't save: {0}") filled with the
// reason as an error notice and answers true, so the change isn't sent.
[[nodiscard]] bool refuse_while_stopped(SettingsHost& host, UiTextId refusal);

// Hands a file to the desktop's handler for its type through xdg-open, the path as one argument.
[[nodiscard]] base::Result<void> open_in_desktop(const std::string& path);

// A menu under the rectangle (page pixels, mirrored for a right-to-left window): the chosen
// entry's id, 0 for none or without a window.
[[nodiscard]] int server_page_menu(SettingsHost& host, const std::vector<platform::MenuEntry>& entries,
                                   const window::Rect& under);

// Whether to save a page's changes before leaving it; a question closed without an answer stays.
[[nodiscard]] LeaveAnswer ask_leave_question(SettingsHost& host, const std::string& question);

}  // namespace zephrakon::window
