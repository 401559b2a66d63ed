/*
 * Paints the project panel from a PanelScene and the rectangles already computed in its layout.
 * paint_project_panel draws shapes when called with 0 and texts otherwise; the texts lie on fills
 * of the shapes pass, so that one goes first. The helpers share a Painter, which holds references
 * into the scene and lives for one call. Shapes are drawn wherever the layout holds a rectangle,
 * while texts are chosen by the current tab, and the PHP tab is painted by paint_php_tab in both
 * passes. Hover and focus arrive as PanelHit values and are compared by kind and index.
 */
#include "window/panel/panel_painter.h"

#include <algorithm>

#include "window/panel/panel_shapes.h"
#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

namespace {

struct Painter {
    Canvas& canvas;
    const PanelScene& scene;
    const PanelLayout& layout;
    const Palette& palette;
    const UiFonts& fonts;

    // Scales a length given for 96 dpi and keeps the fraction: u(3) at 120 dpi is 3.75. Callers
    // that need whole pixels cast to int, which cuts it to 3.
    [[nodiscard]] float u(float length) const { return length * static_cast<float>(scene.dpi) / 96; }
    // The default index matches the -1 that hit tests give parts that exist once; tabs, open
    // buttons and version cells must pass their own.
    [[nodiscard]] bool hot(PanelHitKind kind, int index = -1) const
    {
        return scene.hover.kind == kind && scene.hover.index == index;
    }
    [[nodiscard]] bool focused(PanelHitKind kind, int index = -1) const
    {
        return scene.focused.kind == kind && scene.focused.index == index;
    }
    [[nodiscard]] std::string_view text(UiTextId id) const { return window::ui_text(scene.language, id); }
    // An empty rectangle draws nothing, so callers needn't ask whether a part was laid out. `role`
    // is an index into the palette.
    void line(const Rect& rect, std::string_view text, const Font& font, int role, TextAlign align = TextAlign::start,
              bool left_to_right = false) const
    {
        if (!rect.empty())
            canvas.text_in_rect(rect, text, font, palette[role], align, left_to_right);
    }
    // Draws a V whose tip is `right_inset` in from the box's right side; with 14 it covers 18 to
    // 10 from that side.
    void chevron(const Rect& box, int right_inset) const
    {
        float x = static_cast<float>(box.right) - u(static_cast<float>(right_inset));
        float y = static_cast<float>(box.top + box.bottom) / 2;
        canvas.draw_line(x - u(4), y - u(2), x, y + u(2), palette[2], u(1.3f));
        canvas.draw_line(x, y + u(2), x + u(4), y - u(2), palette[2], u(1.3f));
    }
};

// Insets larger than the rectangle aren't limited and give one with crossed sides.
Rect shrunk(const Rect& rect, int left, int top, int right, int bottom)
{
    return {rect.left + left, rect.top + top, rect.right - right, rect.bottom - bottom};
}

void paint_frame_shapes(const Painter& p)
{
    const auto& layout = p.layout;
    p.canvas.fill_round_rect_bordered(layout.panel, p.u(8), p.palette[3], p.palette[4], hairline_width(p.scene.dpi));
    p.canvas.set_clip(layout.panel);
    bool close_focused = p.focused(PanelHitKind::close);
    // Hover and focus share the fill; only the focus adds the ring.
    if (p.hot(PanelHitKind::close) || close_focused)
        p.canvas.fill_round_rect(layout.close, p.u(4), p.palette[6]);
    if (close_focused)
        p.canvas.stroke_round_rect(layout.close, p.u(4), p.palette[7], p.u(2));
    float cx = static_cast<float>(layout.close.left + layout.close.right) / 2;
    float cy = static_cast<float>(layout.close.top + layout.close.bottom) / 2;
    p.canvas.draw_line(cx - p.u(5), cy - p.u(5), cx + p.u(5), cy + p.u(5), p.palette[1], p.u(1.3f));
    p.canvas.draw_line(cx - p.u(5), cy + p.u(5), cx + p.u(5), cy - p.u(5), p.palette[1], p.u(1.3f));
    auto hairline = static_cast<int>(hairline_width(p.scene.dpi));
    // Falls in the hairline the layout leaves between the tab strip and the viewport, so scrolled
    // content doesn't reach it.
    p.canvas.fill_rect({layout.panel.left + hairline, layout.tab_strip.bottom, layout.panel.right - hairline,
                        layout.tab_strip.bottom + hairline},
                       p.palette[5]);
    auto four = static_cast<int>(p.u(4));
    for (std::size_t at = 0; at < layout.tabs.size(); ++at) {
        const auto& [rect, tab] = layout.tabs[at];
        auto tab_rect = shrunk(rect, 0, four, 0, four);
        auto index = static_cast<int>(at);
        if (tab != p.scene.current && p.hot(PanelHitKind::tab, index))
            p.canvas.fill_round_rect(tab_rect, p.u(4), p.palette[6]);
        if (tab == p.scene.current) {
            // The underline is 20 narrower than the tab but at least 16, and centred: at 96 dpi a
            // tab of 100 gets 80 starting 10 in, one of 30 gets 16 starting 7 in.
            auto width = std::max(static_cast<int>(p.u(16)), tab_rect.width() - static_cast<int>(p.u(20)));
            auto left = tab_rect.left + (tab_rect.width() - width) / 2;
            p.canvas.fill_round_rect({left, tab_rect.bottom - static_cast<int>(p.u(3)), left + width, tab_rect.bottom},
                                     p.u(1.5f), p.palette[11]);
        }
        if (p.focused(PanelHitKind::tab, index))
            p.canvas.stroke_round_rect(tab_rect, p.u(4), p.palette[7], p.u(2));
    }
}

void paint_general_shapes(const Painter& p)
{
    const auto& layout = p.layout;
    // Runs without asking which tab is current: on tabs other than General these lists and
    // rectangles are empty and nothing is drawn.
    for (std::size_t at = 0; at < layout.open_buttons.size(); ++at) {
        const auto& [rect, kind] = layout.open_buttons[at];
        auto index = static_cast<int>(at);
        bool enabled = open_enabled(kind, p.scene.connected, p.scene.folder_exists);
        bool focused = p.focused(PanelHitKind::open, index);
        if (enabled) {
            paint_card(p.canvas, rect, p.hot(PanelHitKind::open, index), focused, p.palette, p.scene.dpi);
        } else {
            p.canvas.fill_round_rect_bordered(rect, p.u(4), p.palette[30], p.palette[16], hairline_width(p.scene.dpi));
            // Buttons disabled by a missing folder stay in the focus order, so they need the ring
            // as well.
            if (focused)
                paint_focus_ring(p.canvas, rect, 2, 6, p.palette, p.scene.dpi);
        }
        // The enum's number goes to the canvas as the icon's, so OpenKind's values can't be
        // renumbered alone. The download button has a text instead, painted in the other pass.
        if (kind != OpenKind::download)
            p.canvas.draw_icon(static_cast<std::uint8_t>(kind), static_cast<float>(rect.left + rect.right) / 2,
                               static_cast<float>(rect.top + rect.bottom) / 2, p.u(1), p.palette[enabled ? 1 : 31],
                               p.u(1.4f));
    }
    for (std::size_t at = 0; at < layout.version_cells.size(); ++at) {
        const auto& box = layout.version_cells[at].second;
        auto index = static_cast<int>(at);
        p.canvas.fill_round_rect_bordered(box, p.u(4), p.palette[p.hot(PanelHitKind::version, index) ? 6 : 13],
                                          p.palette[14], hairline_width(p.scene.dpi));
        if (p.focused(PanelHitKind::version, index))
            paint_focus_ring(p.canvas, box, 2, 6, p.palette, p.scene.dpi);
        p.chevron(box, 14);
    }
    if (!layout.keep_switch.empty()) {
        paint_switch(p.canvas, layout.keep_switch, p.scene.keep_running, p.hot(PanelHitKind::keep_running), p.palette,
                     p.scene.dpi);
        if (p.focused(PanelHitKind::keep_running))
            paint_focus_ring(p.canvas, layout.keep_switch, 3, static_cast<float>(layout.keep_switch.height()) / 2 + 3,
                             p.palette, p.scene.dpi);
    }
    // The hover look is held back while disconnected or removing; the focus ring shows regardless.
    if (!layout.remove_button.empty())
        paint_card(p.canvas, layout.remove_button,
                   p.hot(PanelHitKind::remove) && p.scene.connected && !p.scene.removing,
                   p.focused(PanelHitKind::remove), p.palette, p.scene.dpi);
}

void paint_other_shapes(const Painter& p)
{
    const auto& layout = p.layout;
    // One test covers the copy button too, since the layout sets it together with the card.
    if (!layout.database_card.empty()) {
        p.canvas.fill_round_rect(layout.database_card, p.u(6), p.palette[25]);
        paint_card(p.canvas, layout.copy_button, p.hot(PanelHitKind::copy_env), p.focused(PanelHitKind::copy_env),
                   p.palette, p.scene.dpi);
    }
    if (!layout.phpmyadmin_button.empty())
        paint_card(p.canvas, layout.phpmyadmin_button, p.hot(PanelHitKind::phpmyadmin) && p.scene.phpmyadmin_installed,
                   p.focused(PanelHitKind::phpmyadmin), p.palette, p.scene.dpi);
    if (!layout.log_box.empty())
        p.canvas.fill_round_rect(layout.log_box, p.u(6), p.palette[26]);
}

void paint_frame_texts(const Painter& p)
{
    const auto& layout = p.layout;
    const auto& project = *p.scene.project;
    p.canvas.push_clip(layout.panel);
    p.line(layout.title, project.name, p.fonts.semibold18, 1, TextAlign::start, true);
    // The layout sets the link only for a local address; without one the line shows the project's
    // folder instead.
    if (!layout.link.empty())
        p.line(layout.address_line, project.address, p.fonts.regular13, 10, TextAlign::start, true);
    else
        p.line(layout.address_line, project.path, p.fonts.regular13, 2, TextAlign::start, true);
    for (const auto& [rect, tab] : layout.tabs) {
        bool current = tab == p.scene.current;
        p.line(shrunk(rect, 0, 0, 0, static_cast<int>(p.u(2))), p.text(panel_tab_text(tab)),
               current ? p.fonts.semibold13 : p.fonts.regular13, current ? 1 : 2, TextAlign::centre);
    }
}

void paint_general_texts(const Painter& p)
{
    const auto& layout = p.layout;
    const auto& project = *p.scene.project;
    for (const auto& [rect, kind] : layout.open_buttons) {
        if (kind == OpenKind::download)
            p.line(rect, p.scene.download_text, p.fonts.regular13, 1, TextAlign::centre);
    }
    if (!layout.folder_path.empty()) {
        p.line(layout.folder_heading, p.text(UiTextId::ports_project_folder), p.fonts.semibold13, 1);
        p.line(layout.folder_path, project.path, p.fonts.regular12, 2, TextAlign::start, true);
    }
    p.line(layout.versions_heading, p.text(UiTextId::main_versions), p.fonts.semibold13, 1);
    auto eight = static_cast<int>(p.u(8));
    // Keeps the text clear of the chevron, which reaches 18 in from the box's right side.
    auto inset = static_cast<int>(p.u(26));
    for (std::size_t at = 0; at < layout.version_cells.size(); ++at) {
        const auto& [label, box] = layout.version_cells[at];
        // The scene's labels and texts are lists apart from the layout's cells, so each index is
        // checked; a missing entry leaves its place blank.
        if (at < p.scene.version_labels.size())
            p.line(label, p.scene.version_labels[at], p.fonts.regular12, 2);
        if (at < p.scene.version_texts.size())
            p.line(shrunk(box, eight, 0, inset, 0), p.scene.version_texts[at], p.fonts.regular13, 1);
    }
    if (!layout.php_note.empty())
        p.canvas.text(layout.php_note, p.scene.php_off_note, p.fonts.regular12, p.palette[2]);
    p.line(layout.saved_in, window::ui_text_format(p.scene.language, UiTextId::main_saved, {"zephrakon.json"}),
           p.fonts.regular12, 2);
    p.line(layout.keep_title, p.text(UiTextId::main_keep_running), p.fonts.semibold13, 1);
    p.line(layout.keep_description, p.scene.keep_text, p.fonts.regular12, 2);
    auto remove = p.scene.removing ? UiTextId::project_removing : UiTextId::project_remove_from_zephrakon;
    // The same two conditions hold back the hover look in paint_general_shapes, so the two belong
    // together when one changes.
    p.line(layout.remove_button, p.text(remove), p.fonts.regular13, !p.scene.connected || p.scene.removing ? 31 : 50,
           TextAlign::centre);
}

void paint_database_texts(const Painter& p)
{
    const auto& layout = p.layout;
    const auto& project = *p.scene.project;
    auto name = window::shown_database_name(project);
    auto language = p.scene.language;
    p.line(layout.database_title, window::ui_text_format(language, UiTextId::main_database_name, {name}),
           p.fonts.semibold13, 1);
    p.line(layout.database_user, database_user_text(project, p.scene.database_port, language), p.fonts.regular12, 2);
    p.line(layout.copy_button, p.text(UiTextId::copy_env_lines), p.fonts.regular12, 1, TextAlign::centre);
    // Decides only the label's colour. While phpMyAdmin is opening the label is the scene's busy
    // text.
    bool usable = p.scene.phpmyadmin_installed && p.scene.connected && !p.scene.phpmyadmin_opening;
    auto label = p.scene.phpmyadmin_opening ? p.scene.phpmyadmin_busy
                                            : std::string(p.text(UiTextId::database_open_in_phpmyadmin));
    p.line(layout.phpmyadmin_button, label, p.fonts.regular12, usable ? 1 : 31, TextAlign::centre);
    auto note = p.text(UiTextId::download_phpmyadmin_settings_runtimes);
    // Tells apart the two places the layout can give the note. Under the button its height was
    // measured for wrapped text, so it goes to canvas.text; beside the button it shares the
    // button's top and fits on one line.
    if (layout.phpmyadmin_note.top >= layout.phpmyadmin_button.bottom)
        p.canvas.text(layout.phpmyadmin_note, note, p.fonts.regular12, p.palette[2]);
    else
        p.line(layout.phpmyadmin_note, note, p.fonts.regular12, 2);
}

void paint_log_texts(const Painter& p)
{
    const auto& box = p.layout.log_box;
    if (box.height() <= static_cast<int>(p.u(17)))
        return;
    auto area = shrunk(box, static_cast<int>(p.u(10)), static_cast<int>(p.u(8)), static_cast<int>(p.u(10)),
                       static_cast<int>(p.u(8)));
    const auto& log = p.scene.snapshot->log;
    // A log that belongs to another project or hasn't loaded leaves the box blank, which keeps it
    // apart from a loaded log without entries, where a text says so. The snapshot is read without
    // a test, so the scene must carry one on this tab.
    if (log.project != p.scene.project->name || !log.loaded)
        return;
    p.canvas.push_clip(area);
    auto height = static_cast<int>(p.u(17));
    if (log.entries.empty()) {
        p.line({area.left, area.top, area.right, area.top + height}, p.text(UiTextId::no_requests_yet),
               p.fonts.regular12, 28);
        return;
    }
    // Shows the end of the list: an area 180 tall has room for 180 / 17 = 10 rows, so of 25
    // entries those from index 15 on are painted. A box barely taller than 17 has less than a row
    // left after the insets; max still gives it one, cut by the clip.
    auto lines = static_cast<std::size_t>(std::max(1, area.height() / height));
    auto first = log.entries.size() > lines ? log.entries.size() - lines : 0;
    auto top = area.top;
    // The log box is dark in both themes: a server error reads in the dark theme's error colour.
    const auto& dark = theme_palette(true);
    for (auto at = first; at < log.entries.size(); ++at, top += height) {
        const auto& entry = log.entries[at];
        auto colour = entry.status >= 500 ? dark[50] : p.palette[27];
        // Left-aligned in both reading directions: the log reads as the server wrote it.
        Rect row{area.left, top, area.right, top + height};
        p.canvas.text_in_rect(row, window::request_log_line(entry), p.fonts.mono, colour,
                              p.canvas.right_to_left() ? TextAlign::end : TextAlign::start, true);
    }
}

}  // namespace

void paint_project_panel(Canvas& canvas, const PanelScene& scene, int pass)
{
    // A layout made for another project is not painted, as its rectangles wouldn't match the
    // scene's texts. The palette and the fonts aren't tested here and must be set.
    if (scene.layout == nullptr || scene.project == nullptr || scene.layout->name != scene.project->name ||
        scene.layout->panel.height() <= 0)
        return;
    Painter p{canvas, scene, *scene.layout, *scene.palette, *scene.fonts};
    if (pass == 0) {
        paint_frame_shapes(p);
        // Replaces the panel's clip once the frame is done, so that scrolled content can't run
        // over the title and the tabs.
        canvas.set_clip(scene.layout->viewport);
        if (scene.current == PanelTab::php)
            paint_php_tab(canvas, scene, 0);
        paint_general_shapes(p);
        paint_other_shapes(p);
        // Painted after the content so that it lies on top.
        if (scene.scroll_bar != nullptr)
            scene.scroll_bar->paint(canvas, *scene.palette);
        canvas.reset_clip();
        return;
    }
    // Comes before the viewport's clip, which would cut off the title, the address and the tab
    // titles.
    paint_frame_texts(p);
    canvas.push_clip(scene.layout->viewport);
    if (scene.current == PanelTab::php)
        paint_php_tab(canvas, scene, 1);
    else if (scene.current == PanelTab::general)
        paint_general_texts(p);
    else if (scene.current == PanelTab::database)
        paint_database_texts(p);
    else
        paint_log_texts(p);
    canvas.restore();
}

}  // namespace zephrakon::window
