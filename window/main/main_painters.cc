/*
 * Draws the main window's own surface from a MainScene that it only reads. A caller runs each
 * painter with pass 0 and again with pass 1, and both runs work out the same rectangles from the
 * metrics, so texts land on their shapes. List rows come laid out already and refer to projects by
 * index, so rows and snapshot must belong together. The scene's pointers are used without a check
 * and must stay valid through both passes. Within a pass, later calls draw over earlier ones,
 * which is why focus rings and icons follow the fills.
 */
#include "window/main/main_painters.h"

#include <algorithm>
#include <cmath>

#include "core/encodings/text_direction.h"
#include "window/projects/project_rules.h"
#include "window/shell/text_width.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

namespace {

// Whole pixels only, rounded down but at least 1: 96 and 144 dpi give 1, 192 gives 2, and 72 gives
// 0, raised to 1.
float line_width(int dpi)
{
    return static_cast<float>(std::max(dpi / 96, 1));
}

std::string text_of(const MainScene& scene, UiTextId id)
{
    return std::string(window::ui_text(scene.language, id));
}

// `i` is the row's place in scene.rows, which hover and focus use; row.project is the project's
// place in the snapshot. The two differ as soon as the list is filtered or sorted, so they can't
// stand in for each other.
void paint_row_shapes(Canvas& canvas, const MainScene& scene, const RowLayout& row, std::size_t i)
{
    const auto& m = scene.metrics;
    const auto& palette = *scene.palette;
    const auto& project = scene.snapshot->projects[row.project];
    if (scene.hover.index == static_cast<int>(i) && scene.hover.kind != HitKind::nothing &&
        scene.hover.kind != HitKind::banner)
        canvas.fill_rect(row.row, palette[6]);
    // The dividing line lies inside the row's bottom edge, and the last row has none.
    if (i + 1 < scene.rows->size())
        canvas.fill_rect({row.row.left, row.row.bottom - std::max(1, m.dpi / 96), row.row.right, row.row.bottom},
                         palette[5]);
    bool hover_switch = scene.hover.kind == HitKind::row_switch && scene.hover.index == static_cast<int>(i);
    // The switch takes its state from the marks and not from the project itself, so it shows what
    // the list currently claims for it.
    paint_switch(canvas, row.switch_rect, scene.marks->shown_on_state(project), hover_switch, palette, m.dpi);
    for (const auto& chip : row.chips)
        canvas.fill_round_rect(chip, static_cast<float>(m.s(10)), palette[8]);
    switch (row.badge_kind) {
    case BadgeKind::download: {
        bool hovered = scene.hover.kind == HitKind::row_download && scene.hover.index == static_cast<int>(i);
        canvas.fill_round_rect_bordered(row.badge, static_cast<float>(m.s(4)), palette[hovered ? 6 : 46], palette[48],
                                        line_width(m.dpi));
        break;
    }
    case BadgeKind::progress:
        canvas.fill_round_rect(row.badge, static_cast<float>(m.s(11)), palette[40]);
        break;
    default: {
        // Slot 0 is the fill, 1 the text (used by paint_row_texts) and 2 the border. Equal fill
        // and border mean a badge without an outline.
        auto colours = window::state_colours(palette, project.state);
        if (colours[0] == colours[2])
            canvas.fill_round_rect(row.badge, static_cast<float>(m.s(11)), colours[0]);
        else
            canvas.fill_round_rect_bordered(row.badge, static_cast<float>(m.s(11)), colours[0], colours[2],
                                            line_width(m.dpi));
    }
    }
    // Drawn last so that no fill covers it, and inset so that it stays within the row and its
    // clip. The stroke grows in fractions: 2 pixels at 96 dpi, 3 at 144.
    if (scene.focus.focus_marks && scene.has_focus && scene.focus.focused_row == static_cast<int>(i)) {
        Rect ring{row.row.left + m.s(2), row.row.top + m.s(2), row.row.right - m.s(2), row.row.bottom - m.s(2)};
        canvas.stroke_round_rect(ring, static_cast<float>(m.s(4)), palette[7], 2.0f * m.dpi / 96);
    }
}

void paint_row_texts(Canvas& canvas, const MainScene& scene, const RowLayout& row)
{
    const auto& palette = *scene.palette;
    const auto& fonts = *scene.fonts;
    const auto& project = scene.snapshot->projects[row.project];
    canvas.text_in_rect(row.name_rect, project.name, fonts.semibold14, palette[1], TextAlign::start, true);
    // The second line shows the address when there is one, else the detail. Slot 10 needs an
    // address in the row's layout as well; one in the project alone is drawn in the same slot 2 as
    // the detail.
    if (!project.address.empty())
        canvas.text_in_rect(row.second_line, project.address, fonts.regular12, palette[row.address.empty() ? 2 : 10],
                            TextAlign::start, true);
    else
        canvas.text_in_rect(row.second_line, project.detail, fonts.regular12, palette[2], TextAlign::start, true);
    // chip_texts is read by the index of chips, so the layout must fill both to the same length.
    for (std::size_t c = 0; c < row.chips.size(); ++c)
        canvas.text_in_rect(row.chips[c], row.chip_texts[c], fonts.regular12, palette[9], TextAlign::centre, true);
    // The state's text colour fits only the state badge; the download and progress badges have
    // fills of their own and replace it.
    std::uint32_t colour = window::state_colours(palette, project.state)[1];
    if (row.badge_kind == BadgeKind::download)
        colour = palette[47];
    else if (row.badge_kind == BadgeKind::progress)
        colour = palette[41];
    canvas.text_in_rect(row.badge, row.badge_text, fonts.semibold12, colour, TextAlign::centre, false);
}

}  // namespace

void paint_settings_icon(Canvas& canvas, const Rect& rect, std::uint32_t colour, int dpi, int pass)
{
    // The icon is strokes only, so the text pass has nothing to add. Returning here lets
    // paint_top_bar call it in both passes.
    if (pass != 0)
        return;
    // A cog: a thick wheel with eight square teeth and its hub; thin rays round a small circle
    // would read as a sun (a light and dark switch).
    float u = static_cast<float>(dpi) / 96;
    float cx = static_cast<float>(rect.left + rect.right) / 2;
    float cy = static_cast<float>(rect.top + rect.bottom) / 2;
    canvas.stroke_circle(cx, cy, 4.2f * u, colour, 2.2f * u);
    canvas.stroke_circle(cx, cy, 1.4f * u, colour, 1.2f * u);
    // 0.785398 is an eighth of a full turn in radians, so eight steps close the circle. A tooth
    // runs from 5 to 7 units out, 7.5 to 10.5 pixels at 144 dpi. It starts 0.8 beyond the wheel's
    // radius of 4.2, less than half the wheel's stroke, so tooth and wheel join.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float angle = static_cast<float>(tooth) * 0.785398f;
        const float dx = std::cos(angle);
        const float dy = std::sin(angle);
        canvas.draw_line(cx + dx * 5.0f * u, cy + dy * 5.0f * u, cx + dx * 7.0f * u, cy + dy * 7.0f * u, colour,
                         2.4f * u);
    }
}

// Only the frame and the magnifier of the search line are drawn here, not the text typed in it.
void paint_top_bar(Canvas& canvas, const MainScene& scene, int pass)
{
    const auto& m = scene.metrics;
    const auto& palette = *scene.palette;
    auto search = search_box_rect(m);
    auto button = new_button_rect(m);
    auto settings = settings_button_rect(m);
    if (pass == 0) {
        canvas.fill_round_rect_bordered(search, static_cast<float>(m.s(4)), palette[13], palette[14],
                                        line_width(m.dpi));
        // The magnifier is drawn on a grid of 16 units scaled to m.s(14) pixels: when that is 14,
        // a unit is 0.875 pixels. Its lens centre is 7 units below y0, which puts it on the box's
        // middle line.
        float u = static_cast<float>(m.s(14)) / 16;
        float x0 = static_cast<float>(search.left + m.s(10));
        float y0 = static_cast<float>(search.top + search.bottom) / 2 - 7 * u;
        canvas.stroke_circle(x0 + 7 * u, y0 + 7 * u, 5 * u, palette[2], 1.4f * u);
        canvas.draw_line(x0 + 11 * u, y0 + 11 * u, x0 + 14.5f * u, y0 + 14.5f * u, palette[2], 1.4f * u);
        // The wizard comes with its own pages; until then its button shows as off and answers
        // nothing.
        canvas.fill_round_rect(button, static_cast<float>(m.s(4)), palette[43]);
        canvas.fill_round_rect_bordered(settings, static_cast<float>(m.s(4)), palette[15], palette[16],
                                        line_width(m.dpi));
        // The ring lies m.s(3) outside the button and has a larger corner radius to follow it.
        // Other values of top_focus draw none here.
        if (scene.focus.focus_marks && scene.has_focus &&
            (scene.top_focus == HitKind::new_project || scene.top_focus == HitKind::settings)) {
            auto focused = scene.top_focus == HitKind::new_project ? button : settings;
            Rect ring{focused.left - m.s(3), focused.top - m.s(3), focused.right + m.s(3), focused.bottom + m.s(3)};
            canvas.stroke_round_rect(ring, static_cast<float>(m.s(6)), palette[7], 2.0f * m.dpi / 96);
        }
    } else {
        canvas.text_in_rect({m.s(20), 0, search.left - m.s(12), m.s(56)}, text_of(scene, UiTextId::main_projects),
                            scene.fonts->semibold20, palette[1], TextAlign::start, false);
        canvas.text_in_rect(button, text_of(scene, UiTextId::main_new_project), scene.fonts->semibold13, palette[44],
                            TextAlign::centre, false);
    }
    // Comes after the settings button's fill, which would otherwise cover it.
    paint_settings_icon(canvas, settings, palette[2], m.dpi, pass);
}

void paint_list(Canvas& canvas, const MainScene& scene, int pass)
{
    const auto& m = scene.metrics;
    const auto& palette = *scene.palette;
    auto list = list_rect(m);
    // A window too small to hold the list's card draws nothing, neither frame nor message.
    if (list.height() <= 0 || list.width() <= m.s(2))
        return;
    auto view = list_view_rect(m);
    if (pass == 0)
        canvas.fill_round_rect_bordered(list, static_cast<float>(m.s(8)), palette[3], palette[4], line_width(m.dpi));
    const auto& rows = *scene.rows;
    // While the service isn't ready the card stays blank, since an empty list says nothing about
    // the projects then. Once ready, no projects at all gives the hint to add one, while projects
    // that the search leaves out give the text with the search words.
    if (rows.empty()) {
        if (pass == 1 && service_ready(*scene.snapshot)) {
            std::string text;
            if (scene.snapshot->projects.empty())
                text = window::ui_text_format(scene.language, UiTextId::no_projects_yet_click_add,
                                              {window::ui_text(scene.language, UiTextId::main_new_project)});
            else
                text = window::ui_text_format(scene.language, UiTextId::no_project_matches,
                                              {core::isolate_direction(scene.search_text)});
            canvas.text_in_rect(view, text, scene.fonts->regular14, palette[2], TextAlign::centre, false);
        }
        return;
    }
    // The passes use different clip calls, and each needs its own counterpart after the loop. The
    // early returns lie before this point, so none leaves a clip behind.
    if (pass == 0)
        canvas.set_clip(view);
    else
        canvas.push_clip(view);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows wholly outside the view are skipped and partly visible ones are clipped. With a
        // view from 60 to 600, a row ending at 60 is skipped and one from 40 to 90 is painted. `i`
        // still counts the skipped rows, as hover and focus need.
        if (rows[i].row.bottom <= view.top || rows[i].row.top >= view.bottom)
            continue;
        if (pass == 0)
            paint_row_shapes(canvas, scene, rows[i], i);
        else
            paint_row_texts(canvas, scene, rows[i]);
    }
    if (pass == 0)
        canvas.reset_clip();
    else
        canvas.restore();
}

void paint_status_strip(Canvas& canvas, const MainScene& scene, int pass, platform::TextMeasure& measure)
{
    const auto& m = scene.metrics;
    const auto& palette = *scene.palette;
    const auto& snapshot = *scene.snapshot;
    auto strip = status_strip_rect(m);
    // A banner takes the place of the summary, so the two are never true together. Without a
    // banner and without a good connection the strip stays bare.
    bool summary =
        snapshot.projects_ok && snapshot.state == window::ConnectionState::connected && scene.banner.text.empty();
    bool banner = !scene.banner.text.empty();
    float unit = static_cast<float>(m.dpi) / 96;
    if (pass == 0) {
        canvas.fill_rect(strip, palette[21]);
        canvas.fill_rect({strip.left, strip.top, strip.right, strip.top + std::max(1, m.s(1))}, palette[22]);
        if (summary || banner) {
            std::uint32_t colour = palette[2];
            if (summary && snapshot.servers.any_running)
                colour = palette[23];
            if (banner && scene.banner.warning)
                colour = palette[50];
            // The centre is one radius to the right of m.s(20), so the dot's left edge starts
            // there. At 96 dpi it is 8 pixels wide.
            canvas.fill_circle(static_cast<float>(m.s(20)) + 4 * unit, static_cast<float>(strip.top + strip.bottom) / 2,
                               4 * unit, colour);
        }
        return;
    }
    // Starts to the right of the dot, which both the banner and the summary have.
    Rect line{m.s(34), strip.top, m.width - m.s(20), strip.bottom};
    if (banner) {
        if (scene.banner.warning)
            canvas.text_in_rect(line, scene.banner.text, scene.fonts->semibold13, palette[50], TextAlign::start, false);
        else
            canvas.text_in_rect(line, scene.banner.text, scene.fonts->regular12, palette[2], TextAlign::start, false);
        return;
    }
    if (!summary)
        return;
    const auto& servers = snapshot.servers;
    const auto& font = scene.fonts->regular12;
    bool rtl = window::is_rtl(scene.language);
    // The summary and the memory line are measured first, and the nginx line gets what is left. If
    // the scaled gaps are 16 pixels, a line from 34 to 880 with 200 for the summary and 100 for
    // the memory leaves 250 to 764.
    auto first = text_width(measure, servers.summary, font, rtl) + m.s(2);
    canvas.text_in_rect({line.left, strip.top, line.left + first, strip.bottom}, servers.summary, font, palette[2],
                        TextAlign::start, false);
    auto memory = text_width(measure, servers.memory_line, font, rtl);
    canvas.text_in_rect({line.right - memory - m.s(2), strip.top, line.right, strip.bottom}, servers.memory_line, font,
                        palette[2], TextAlign::end, false);
    Rect middle{line.left + first + m.s(16), strip.top, line.right - memory - m.s(16), strip.bottom};
    // In a narrow window the two outer texts can use up the line; the middle one is then left out
    // instead of drawn over them.
    if (!servers.nginx_line.empty() && middle.width() > 0)
        canvas.text_in_rect(middle, servers.nginx_line, font, palette[2], TextAlign::start, false);
}

}  // namespace zephrakon::window
