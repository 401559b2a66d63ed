#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "window/settings/settings_host.h"
#include "window/shell/canvas.h"
#include "window/shell/rect.h"
#include "window/shell/ui_text_id.h"

// The controls the settings pages share: cards, buttons, radio rows, switches and path fields,
// their measuring and the button flow. Sizes in 96-dpi units are scaled by the host. UI thread.
namespace zephrakon::window {

// A radio or switch row: the row (hover and focus), its label and its detail (empty without one).
struct ChoiceRowRects {
    window::Rect row;
    window::Rect label;
    window::Rect detail;
};

// The height of the text wrapped into `width` pixels; 0 for an empty text or a width of 0 or less.
[[nodiscard]] std::int32_t measure_wrapped_height(SettingsHost& host, std::string_view text, const window::Font& font,
                                                  std::int32_t width);
// The one-line width of the text.
[[nodiscard]] std::int32_t measure_width(SettingsHost& host, std::string_view text, const window::Font& font);

// Places buttons one after another in rows from `row_start` to `right`: a button that would pass
// the right edge starts a new row 38 units lower; the first of a row never wraps.
struct ButtonFlow {
    std::int32_t x = 0;
    std::int32_t row_start = 0;
    std::int32_t right = 0;
    std::int32_t y = 0;
    [[nodiscard]] window::Rect place(SettingsHost& host, std::string_view label);
};

// The columns of a grid of check boxes `inner` wide with `gap` between them: as many as hold
// columns at least `least` wide (1 to 4), fewer while a column is narrower than one of its cells
// needs (`needs`, each cell's name with its note), so that the notes show whole.
[[nodiscard]] std::int32_t fitting_grid_columns(std::int32_t inner, std::int32_t least, std::int32_t gap,
                                                const std::vector<std::int32_t>& needs);
// The width of one of `columns` columns in a grid `inner` wide with `gap` between them.
[[nodiscard]] std::int32_t grid_column_width(std::int32_t inner, std::int32_t gap, std::int32_t columns);

// A row with an optional detail at `top`: label from `label_left`, the detail wrapped under it.
[[nodiscard]] ChoiceRowRects place_choice_row(SettingsHost& host, std::int32_t row_left, std::int32_t label_left,
                                              std::int32_t right, std::int32_t top, std::string_view detail);

// The inside of a card from `left` to `right` whose top edge is `top`: 16 in from each side, its
// first row 14 below the edge.
struct CardInside {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t width = 0;
    std::int32_t top = 0;
};

[[nodiscard]] CardInside card_inside(SettingsHost& host, std::int32_t left, std::int32_t right, std::int32_t top);

void paint_card(window::Canvas& canvas, SettingsHost& host, const window::Rect& rect);
void paint_focus_ring(window::Canvas& canvas, SettingsHost& host, const window::Rect& rect);
void paint_button(window::Canvas& canvas, SettingsHost& host, const window::Rect& rect, bool hot, bool focused,
                  bool enabled);
// The down-pointing chevron of a drop-down box, 14 units in from its right edge.
void paint_chevron(window::Canvas& canvas, SettingsHost& host, const window::Rect& box);
void paint_path_box(window::Canvas& canvas, SettingsHost& host, const window::Rect& rect);
// A radio row: the hover fill, the radio before the label and the focus ring.
void paint_radio_row(window::Canvas& canvas, SettingsHost& host, const ChoiceRowRects& row, bool selected, bool hot,
                     bool focused);
// The check mark of a 16 x 16 check box, two strokes 1.6 wide. A tick reads the same way in every
// language: it is drawn mirrored where the canvas mirrors the page, so that it shows unmirrored.
void paint_check_mark(window::Canvas& canvas, SettingsHost& host, const window::Rect& box, std::uint32_t colour);
// A 40 x 20 switch.
void paint_switch(window::Canvas& canvas, SettingsHost& host, const window::Rect& rect, bool on, bool hot,
                  bool focused);

// A page title (20 px semibold) and a wrapped secondary text.
void paint_title(window::Canvas& canvas, SettingsHost& host, const window::Rect& rect, UiTextId id);
void paint_wrapped(window::Canvas& canvas, SettingsHost& host, const window::Rect& rect, std::string_view text,
                   const window::Font& font, std::uint8_t role);
// One line, vertically centred, from the reading start.
void paint_line(window::Canvas& canvas, SettingsHost& host, const window::Rect& rect, std::string_view text,
                const window::Font& font, std::uint8_t role, bool left_to_right = false);
// A button's label centred in 13 px regular: role 1 enabled, 31 not.
void paint_button_label(window::Canvas& canvas, SettingsHost& host, const window::Rect& rect, std::string_view text,
                        bool enabled);

}  // namespace zephrakon::window
