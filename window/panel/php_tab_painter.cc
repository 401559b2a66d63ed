// The PHP tab's two passes: its buttons, chips and line boxes, then their texts.
#include <algorithm>

#include "window/panel/panel_painter.h"
#include "window/panel/panel_shapes.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

namespace {

// Holds references for the length of one pass, so both passes read the same scene, layout and tab
// and apply the same rules for what is enabled.
struct PhpPainter {
    Canvas& canvas;
    const PanelScene& scene;
    const PhpTabLayout& layout;
    const PhpTab& tab;
    const Palette& palette;
    const UiFonts& fonts;

    // Lengths are given for 96 dpi; at 144 dpi a length of 4 becomes 6.
    [[nodiscard]] float u(float length) const { return length * static_cast<float>(scene.dpi) / 96; }
    [[nodiscard]] float bw() const { return hairline_width(scene.dpi); }
    // Parts that exist once use index -1; lines pass their position, so only the line under the
    // pointer lights up.
    [[nodiscard]] bool hot(PanelHitKind kind, int index = -1) const
    {
        return scene.hover.kind == kind && scene.hover.index == index;
    }
    [[nodiscard]] bool focused(PanelHitKind kind, int index = -1) const
    {
        return scene.focused.kind == kind && scene.focused.index == index;
    }
    // Used for both the button's shape and its caption, which keeps the two in step.
    [[nodiscard]] bool save_enabled() const { return tab.changed() && !tab.saving() && scene.connected; }
    [[nodiscard]] bool change_enabled() const
    {
        return tab.card() != nullptr && !tab.card()->extensions_fixed && !tab.saving();
    }
    [[nodiscard]] std::string_view text(UiTextId id) const { return window::ui_text(scene.language, id); }
    // Parts that aren't there have an empty rectangle and are skipped here, so callers needn't
    // test for them.
    void line(const Rect& rect, std::string_view text, const Font& font, int role, TextAlign align = TextAlign::start,
              bool left_to_right = false) const
    {
        if (!rect.empty())
            canvas.text_in_rect(rect, text, font, palette[role], align, left_to_right);
    }
};

// Takes pixels that are already scaled, unlike the methods that go through u().
Rect inset(const Rect& rect, int x, int y)
{
    return {rect.left + x, rect.top + y, rect.right - x, rect.bottom - y};
}

void paint_line_boxes(const PhpPainter& p)
{
    const auto& names = p.tab.line_names();
    // Names come from the tab and boxes from the layout, so the loop stops at the shorter of the
    // two.
    for (std::size_t at = 0; at < p.layout.line_boxes.size() && at < names.size(); ++at) {
        const auto& box = p.layout.line_boxes[at];
        const auto& name = names[at];
        auto index = static_cast<int>(at);
        bool value = !name.empty() && p.tab.edits().ini.contains(name);
        const auto& problem = p.tab.problem_key();
        // A single space as the key marks the line without a name; an empty key marks none.
        bool refused = !problem.empty() && (problem == name || (problem == " " && name.empty()));
        bool hinted = at < p.layout.line_hint.size() && p.layout.line_hint[at] >= 0;
        bool boxed = p.tab.box_at(at) != nullptr;
        // A refused line wins over a hint, and a hint over a set value: a line that is both
        // refused and hinted gets colour 56 with the 2 wide border.
        int border = refused ? 56 : hinted ? 38 : value ? 11 : 14;
        float width = refused || hinted ? p.u(2) : p.bw();
        // A set value keeps its fill under the pointer, and a line with its own box shows no hover
        // fill.
        int fill = value ? 33 : (!boxed && p.hot(PanelHitKind::php_line, index)) ? 6 : 13;
        p.canvas.fill_round_rect_bordered(box, p.u(4), p.palette[fill], p.palette[border], width);
        // The line being edited gets a solid outline over its border; the focus ring is for a line
        // that has focus without being edited.
        if (p.scene.php_focused_line == index)
            p.canvas.stroke_round_rect(box, p.u(4), p.palette[11], p.u(2));
        else if (p.focused(PanelHitKind::php_line, index))
            paint_focus_ring(p.canvas, box, 2, 6, p.palette, p.scene.dpi);
        if (!boxed) {
            // Two strokes form a small down arrow. With the box's right edge at 300 it spans 282
            // to 290, while the value text ends at 274, so they don't meet.
            float x = static_cast<float>(box.right) - p.u(14);
            float y = static_cast<float>(box.top + box.bottom) / 2;
            p.canvas.draw_line(x - p.u(4), y - p.u(2), x, y + p.u(2), p.palette[2], p.u(1.3f));
            p.canvas.draw_line(x, y + p.u(2), x + p.u(4), y - p.u(2), p.palette[2], p.u(1.3f));
        }
    }
}

// First pass: draws backgrounds and borders only, leaving captions to paint_texts().
void paint_shapes(const PhpPainter& p)
{
    const auto& layout = p.layout;
    auto dpi = p.scene.dpi;
    if (!layout.open_settings.empty())
        paint_card(p.canvas, layout.open_settings, p.hot(PanelHitKind::php_settings),
                   p.focused(PanelHitKind::php_settings), p.palette, dpi);
    // The chips are listed again from the tab's edits and matched to the rectangles by position,
    // so the order has to be the one the layout was given.
    auto chips = php_extension_order(p.tab.edits());
    for (std::size_t at = 0; at < layout.chips.size() && at < chips.size(); ++at) {
        const auto& chip = layout.chips[at];
        if (chips[at].second) {
            p.canvas.fill_round_rect_bordered(chip, p.u(13), p.palette[61], p.palette[63], p.bw());
            continue;
        }
        p.canvas.fill_round_rect_bordered(chip, p.u(13), p.palette[13], p.palette[16], p.bw());
        float middle = static_cast<float>(chip.top + chip.bottom) / 2;
        // An extension that is switched off is struck through, from 10 inside the left edge to 10
        // inside the right.
        p.canvas.draw_line(static_cast<float>(chip.left) + p.u(10), middle, static_cast<float>(chip.right) - p.u(10),
                           middle, p.palette[2], 1);
    }
    // Hover shows only while the button can be used, but the focus ring below is drawn either way,
    // so keyboard focus stays visible.
    bool change_hot = p.change_enabled() && p.hot(PanelHitKind::php_change);
    p.canvas.fill_round_rect_bordered(layout.change, p.u(13), p.palette[change_hot ? 6 : 15], p.palette[16], p.bw());
    if (p.focused(PanelHitKind::php_change))
        paint_focus_ring(p.canvas, layout.change, 2, 15, p.palette, dpi);
    paint_line_boxes(p);
    p.canvas.fill_round_rect(layout.note, p.u(6), p.palette[25]);
    // The fill goes with the text colour chosen in paint_texts(): 55 with 56 for an error, 52 with
    // 53 otherwise.
    if (!layout.status.empty())
        p.canvas.fill_round_rect(layout.status, p.u(4), p.palette[p.tab.status_error() ? 55 : 52]);
    paint_card(p.canvas, layout.reset, p.tab.reset_enabled() && p.hot(PanelHitKind::php_reset),
               p.focused(PanelHitKind::php_reset), p.palette, dpi);
    paint_card(p.canvas, layout.discard, p.tab.changed() && p.hot(PanelHitKind::php_discard),
               p.focused(PanelHitKind::php_discard), p.palette, dpi);
    // A save that can't be used gets a border and a paler role instead of the accent fill that
    // marks the active one.
    if (p.save_enabled())
        p.canvas.fill_round_rect(layout.save, p.u(4), p.palette[11]);
    else
        p.canvas.fill_round_rect_bordered(layout.save, p.u(4), p.palette[30], p.palette[16], p.bw());
    if (p.focused(PanelHitKind::php_save))
        paint_focus_ring(p.canvas, layout.save, 2, 6, p.palette, dpi);
}

// Writes each line's name, and below it either the value set in the project or the series' default
// in the weaker colour.
void paint_line_texts(const PhpPainter& p)
{
    const auto& names = p.tab.line_names();
    for (std::size_t at = 0; at < p.layout.line_labels.size() && at < names.size(); ++at) {
        const auto& name = names[at];
        // Setting names are drawn left to right in each language; the caption of the unnamed line
        // follows the language.
        p.line(p.layout.line_labels[at], name.empty() ? p.text(UiTextId::another_setting) : std::string_view(name),
               p.fonts.regular12, 2, TextAlign::start, !name.empty());
        // A line with its own box gets only its label here; its value isn't painted.
        if (p.tab.box_at(at) != nullptr)
            continue;
        const auto& box = p.layout.line_boxes[at];
        // Leaves 8 at the left and 26 at the right, the latter for the arrow.
        Rect inner{box.left + static_cast<int>(p.u(8)), box.top, box.right - static_cast<int>(p.u(26)), box.bottom};
        auto value = p.tab.line_value(at);
        if (!value.empty()) {
            p.line(inner, value, p.fonts.regular13, 1, TextAlign::start, true);
            continue;
        }
        const auto* card = p.tab.card();
        // Without a card the iterator is only a placeholder; the next line tests card first, so it
        // is never compared or read. No card, or a name the card doesn't list, gives "?".
        auto found = card != nullptr ? card->ini.find(name) : std::map<std::string, std::string>::const_iterator{};
        auto fallback = card != nullptr && found != card->ini.end() ? found->second : std::string("?");
        p.line(inner, window::ui_text_format(p.scene.language, UiTextId::project_php_default, {fallback}),
               p.fonts.regular13, 2);
    }
}

// Second pass: builds the same strings in the same fonts as layout_php_tab() measured; a wording
// or font changed in just one place would no longer fit its rectangle.
void paint_texts(const PhpPainter& p)
{
    const auto& layout = p.layout;
    auto language = p.scene.language;
    const auto& series = p.tab.series();
    p.line(layout.title, php_title_line(p.tab, p.scene.language), p.fonts.regular13, 2);
    p.line(layout.open_settings, window::ui_text_format(language, UiTextId::open_settings_php, {series}),
           p.fonts.regular13, 1, TextAlign::centre);
    p.line(layout.extensions_label, p.text(UiTextId::extensions), p.fonts.semibold13, 1);
    // This text can take several lines, for which the layout has reserved the height.
    p.canvas.text(layout.extensions_text,
                  window::ui_text_format(language, UiTextId::php_defaults_with_projects_changes, {series}),
                  p.fonts.regular12, p.palette[2]);
    auto chips = php_extension_order(p.tab.edits());
    for (std::size_t at = 0; at < layout.chips.size() && at < chips.size(); ++at) {
        const auto& [name, on] = chips[at];
        p.line(layout.chips[at], on ? "+ " + name : name, p.fonts.regular13, on ? 62 : 2, TextAlign::centre, true);
    }
    // The layout fills this rectangle only when there are no chips, so nothing is drawn beside
    // them.
    p.line(layout.no_changes, p.text(UiTextId::no_changes), p.fonts.regular12, 2);
    p.line(layout.change, p.text(UiTextId::project_php_change), p.fonts.regular13, p.change_enabled() ? 1 : 31,
           TextAlign::centre);
    p.line(layout.ini_label, "php.ini", p.fonts.semibold13, 1, TextAlign::start, true);
    p.canvas.text(layout.ini_text, window::ui_text_format(language, UiTextId::empty_php_default_shown_grey, {series}),
                  p.fonts.regular12, p.palette[2]);
    paint_line_texts(p);
    auto twelve = static_cast<int>(p.u(12));
    // 12 and 10 are half of the 24 and 20 the layout set aside for the note; the status has 12 and
    // 7.
    p.canvas.text(inset(layout.note, twelve, static_cast<int>(p.u(10))),
                  window::ui_text_format(language, UiTextId::saved_projects_project_takes_them, {"zephrakon.json"}),
                  p.fonts.regular12, p.palette[1]);
    if (!layout.status.empty())
        p.canvas.text(inset(layout.status, twelve, static_cast<int>(p.u(7))), p.tab.status(), p.fonts.regular12,
                      p.palette[p.tab.status_error() ? 56 : 53]);
    p.line(layout.reset, p.text(UiTextId::reset_defaults), p.fonts.regular13, p.tab.reset_enabled() ? 1 : 31,
           TextAlign::centre);
    p.line(layout.discard, p.text(UiTextId::discard), p.fonts.regular13, p.tab.changed() ? 1 : 31, TextAlign::centre);
    // The caption changes during a save; the button was laid out for the wider of the two.
    p.line(layout.save, p.text(p.tab.saving() ? UiTextId::saving : UiTextId::php_save), p.fonts.regular13,
           p.save_enabled() ? 12 : 31, TextAlign::centre);
    // The layout keeps each hint's text with its rectangle, so what is drawn is what was measured.
    for (const auto& [rect, hint] : layout.hints)
        p.canvas.text(rect, hint, p.fonts.regular12, p.palette[38]);
}

}  // namespace

// Draws nothing unless the layout was made for the project now shown; after a switch, an older
// layout would put the parts in the wrong places. Pass 0 has to run before the other one, or the
// fills would cover the texts.
void paint_php_tab(Canvas& canvas, const PanelScene& scene, int pass)
{
    if (scene.php_layout == nullptr || scene.php == nullptr || scene.project == nullptr ||
        scene.php_layout->name != scene.project->name || scene.php_layout->panel.height() <= 0)
        return;
    PhpPainter p{canvas, scene, *scene.php_layout, *scene.php, *scene.palette, *scene.fonts};
    if (pass == 0)
        paint_shapes(p);
    else
        paint_texts(p);
}

}  // namespace zephrakon::window
