#pragma once

#include <cstdint>
#include <string_view>

#include "window/settings/settings_host.h"
#include "window/shell/canvas.h"
#include "window/shell/rect.h"
#include "window/shell/ui_text_id.h"

// The head row of a card over a server's settings file (php.ini, my.ini): the file's name and the
// subtitle beside it, then the buttons that show the final file and open the user's own lines at
// the row's end. The buttons keep their width; the name and subtitle take what is left. UI thread.
namespace zephrakon::window {

struct IniCardHead {
    window::Rect title;
    window::Rect subtitle;
    window::Rect final_ini;
    window::Rect edit_ini;
};

// What a card's head names: the file and the labels of its two buttons.
struct IniCardTexts {
    std::string_view file;
    UiTextId show_final;
    UiTextId add_own;
};

// Lays the row out at `top` between the card's inner edges; it is 30 units high.
[[nodiscard]] IniCardHead layout_ini_card_head(SettingsHost& host, std::int32_t inner_left, std::int32_t inner_right,
                                               std::int32_t top, const IniCardTexts& texts);
// The row's texts; the buttons' labels dim while the service isn't connected.
void paint_ini_card_head_texts(window::Canvas& canvas, SettingsHost& host, const IniCardHead& head,
                               const IniCardTexts& texts);

}  // namespace zephrakon::window
