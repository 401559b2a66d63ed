// The head row of a settings file's card: its name and subtitle beside its two buttons.
#include "window/servers/ini_card_head.h"

#include <algorithm>

#include "window/settings/page_painting.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

// Lays out and paints the head row of a settings file's card. The layout works from the right edge
// inwards: both buttons are measured first, and the title and subtitle share what remains.
// Painting uses those rectangles for the texts alone, so the buttons' boxes must be drawn by the
// caller.
IniCardHead layout_ini_card_head(SettingsHost& host, std::int32_t inner_left, std::int32_t inner_right,
                                 std::int32_t top, const IniCardTexts& texts)
{
    auto& h = host;
    const auto& fonts = h.fonts();
    auto language = h.language();
    auto bottom = top + h.scale(30);
    IniCardHead head;
    auto add_width = measure_width(h, ui_text(language, texts.add_own), fonts.regular13) + h.scale(24);
    head.edit_ini = {std::max(inner_left, inner_right - add_width), top, inner_right, bottom};
    auto final_width = measure_width(h, ui_text(language, texts.show_final), fonts.regular13) + h.scale(24);
    auto final_right = head.edit_ini.left - h.scale(8);
    // With edges 0 and 600, scale 1 and labels 100 and 80 wide, the edit button spans 476 to 600
    // and this one 364 to 468. The name and subtitle then end at 352.
    head.final_ini = {std::max(inner_left, final_right - final_width), top, final_right, bottom};
    auto stop = head.final_ini.left - h.scale(12);
    auto name = measure_width(h, texts.file, fonts.semibold14);
    head.title = {inner_left, top, std::min(inner_left + name, stop), bottom};
    // When a long name reaches `stop`, the subtitle shrinks to zero width instead of running under
    // the buttons.
    head.subtitle = {std::min(head.title.right + h.scale(8), stop), top, stop, bottom};
    return head;
}

void paint_ini_card_head_texts(window::Canvas& canvas, SettingsHost& host, const IniCardHead& head,
                               const IniCardTexts& texts)
{
    auto language = host.language();
    const auto& fonts = host.fonts();
    paint_line(canvas, host, head.title, texts.file, fonts.semibold14, 1, true);
    paint_line(canvas, host, head.subtitle, ui_text(language, UiTextId::settings_people_change_most), fonts.regular12,
               2);
    paint_button_label(canvas, host, head.final_ini, ui_text(language, texts.show_final), host.connected());
    paint_button_label(canvas, host, head.edit_ini, ui_text(language, texts.add_own), host.connected());
}

}  // namespace zephrakon::window
