/*
 * Paints the first-run page in two passes over the same state and layout: pass 0 draws the shapes
 * and icons, any other pass the texts. Both choose what to draw by the step, the download flag and
 * which rectangles are empty, so a condition changed in one pass usually has to change in its
 * counterpart. Content is clipped to the scrolling view, while the footer and its buttons are
 * drawn outside that clip. The page's state is only read here, and the layout must have been
 * computed beforehand.
 */
#include "window/firstrun/first_run_painter.h"

#include <algorithm>

#include "window/firstrun/first_run_layout.h"
#include "window/firstrun/language_choice_text.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

// One paint's inputs and their scale.
struct Paint {
    // The members are filled by position in paint_first_run, so their order matters. The
    // references are good for that one call only.
    Canvas& canvas;
    const FirstRunScene& scene;
    const FirstRunState& state;
    const FirstRunLayout& layout;
    const Palette& palette;
    const UiFonts& fonts;
    UiLanguage language;

    [[nodiscard]] std::int32_t s(std::int32_t length) const { return scale_length(length, scene.dpi); }
    // Lengths are given for 96 dpi. At 144 dpi sf(1) is 1.5: this one keeps the fraction for radii
    // and strokes, while s() gives whole pixels for rectangles.
    [[nodiscard]] float sf(float length) const { return static_cast<float>(scene.dpi) * length / 96.0f; }
    // Never thinner than one pixel, even below 96 dpi.
    [[nodiscard]] float pen() const { return std::max(sf(1), 1.0f); }
    // The role is an index into the palette and must lie within it. Shapes and texts share these
    // numbers.
    [[nodiscard]] std::uint32_t colour(int role) const { return palette[static_cast<std::size_t>(role)]; }
    [[nodiscard]] std::string text(UiTextId id) const { return std::string(ui_text(language, id)); }
    [[nodiscard]] bool focused(const FirstRunTarget& item) const
    {
        // focus_index() drops a remembered item that the current state no longer offers. It builds
        // the whole list of controls, so the cheap tests come first.
        return scene.focus_shown && state.focus == item && scene.page->focus_index() >= 0;
    }
    [[nodiscard]] bool hot(const FirstRunTarget& item) const { return scene.hover == item; }
};

enum class Icon { check, download, cross, info, lock, folder };

void draw_icon(const Paint& p, Icon icon, float x, float y, std::uint32_t colour)
{
    // Icons are drawn on a grid of 16 by 16 units with (x, y) as the top left corner. At 144 dpi u
    // is 1.5, so the grid point (8, 11) lies 12 pixels right and 16.5 down, and line widths grow
    // alike.
    float u = p.sf(16) / 16.0f;
    auto line = [&](float x1, float y1, float x2, float y2, float width) {
        p.canvas.draw_line(x + x1 * u, y + y1 * u, x + x2 * u, y + y2 * u, colour, width * u);
    };
    switch (icon) {
    case Icon::check: {
        // A tick reads the same way in every language: drawn mirrored in its box where the
        // canvas mirrors the page, so that it comes out unmirrored.
        auto across = [&](float at) { return p.canvas.right_to_left() ? 16 - at : at; };
        // On a mirroring canvas the points 3, 6 and 13 become 13, 10 and 3.
        line(across(3), 8.5f, across(6), 11.5f, 1.8f);
        line(across(6), 11.5f, across(13), 4.5f, 1.8f);
        break;
    }
    case Icon::download:
        line(8, 2.5f, 8, 10.5f, 1.5f);
        line(4.5f, 7.5f, 8, 11, 1.5f);
        line(8, 11, 11.5f, 7.5f, 1.5f);
        line(3, 13.5f, 13, 13.5f, 1.5f);
        break;
    case Icon::cross:
        line(4, 4, 12, 12, 1.6f);
        line(12, 4, 4, 12, 1.6f);
        break;
    case Icon::info:
        p.canvas.stroke_circle(x + 8 * u, y + 8 * u, 6.5f * u, colour, 1.3f * u);
        line(8, 7, 8, 11, 1.5f);
        p.canvas.fill_circle(x + 8 * u, y + 4.8f * u, 0.9f * u, colour);
        break;
    case Icon::lock: {
        // The body is cut to whole pixels because a Rect holds integers; the bow above it is made
        // of lines and keeps its fractions.
        Rect body{static_cast<std::int32_t>(x + 3 * u), static_cast<std::int32_t>(y + 7 * u),
                  static_cast<std::int32_t>(x + 13 * u), static_cast<std::int32_t>(y + 14 * u)};
        p.canvas.stroke_round_rect(body, 1.5f * u, colour, 1.3f * u);
        line(5.5f, 7, 5.5f, 5, 1.3f);
        line(10.5f, 7, 10.5f, 5, 1.3f);
        line(5.5f, 5, 8, 2.5f, 1.3f);
        line(8, 2.5f, 10.5f, 5, 1.3f);
        break;
    }
    case Icon::folder: {
        // The last point repeats the first to close the outline, so seven points give six lines.
        const float points[][2] = {{2, 4.5f}, {6, 4.5f}, {7.5f, 6}, {14, 6}, {14, 12.5f}, {2, 12.5f}, {2, 4.5f}};
        for (std::size_t index = 1; index < std::size(points); ++index)
            line(points[index - 1][0], points[index - 1][1], points[index][0], points[index][1], 1.3f);
        break;
    }
    }
}

Rect grow(const Rect& rect, std::int32_t by)
{
    // A negative amount shrinks the rectangle, which the rows use for their inner area and their
    // focus ring.
    return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

void paint_card(const Paint& p, const Rect& rect, bool hot, bool focused)
{
    // The hover colour replaces the fill only; the border stays the same.
    p.canvas.fill_round_rect_bordered(rect, p.sf(4), p.colour(hot ? 6 : 15), p.colour(16), p.pen());
    // The ring lies 2 units outside the card, so its radius is the card's 4 plus 2 and the corners
    // stay parallel.
    if (focused)
        p.canvas.stroke_round_rect(grow(rect, p.s(2)), p.sf(6), p.colour(7), p.sf(2));
}

void focus_ring(const Paint& p, const Rect& rect, float extra)
{
    // `extra` is the corner radius of the framed shape: a card with radius 8 gets a ring with
    // radius 10.
    p.canvas.stroke_round_rect(grow(rect, p.s(2)), p.sf(2) + extra, p.colour(7), p.sf(2));
}

void paint_language_row(const Paint& p, std::size_t index, const Rect& r)
{
    const Rect& row = p.layout.rows[index];
    FirstRunTarget item{FirstRunItem::language, static_cast<int>(index)};
    bool selected = p.scene.language_choice == static_cast<int>(index);
    // The fill covers r, the part of the row inside the border, and the selected colour wins over
    // hover. The radio mark below is placed by the full row, so it stays centred where r was
    // trimmed.
    if (selected)
        p.canvas.fill_rect(r, p.colour(24));
    else if (p.hot(item))
        p.canvas.fill_rect(r, p.colour(6));
    // The disc has radius 9, so its centre lies 9 units past the 16 units of padding.
    float cx = static_cast<float>(row.left + p.s(16)) + p.sf(9);
    float cy = static_cast<float>(row.top + row.bottom) / 2.0f;
    if (selected) {
        p.canvas.fill_circle(cx, cy, p.sf(9), p.colour(11));
        p.canvas.fill_circle(cx, cy, p.sf(4), p.colour(12));
    } else {
        p.canvas.fill_circle(cx, cy, p.sf(9), p.colour(13));
        // The radius is half a pen smaller than the disc's, so that a stroke centred on the circle
        // ends at the disc's edge.
        p.canvas.stroke_circle(cx, cy, p.sf(9) - p.pen() / 2, p.colour(18), p.pen());
    }
}

void paint_choice_row(const Paint& p, std::size_t index, const Rect& r)
{
    const Rect& row = p.layout.rows[index];
    const FirstRunState& state = p.state;
    bool required = index < state.choices.size() && state.choices[index].required;
    bool ticked = choice_ticked(state.choices, state.ticks, index);
    if (p.hot({FirstRunItem::runtime, static_cast<int>(index)}))
        p.canvas.fill_rect(r, p.colour(6));
    std::int32_t c = (row.top + row.bottom) / 2;
    // The box is 18 units wide and the icon 16, which is why the mark starts one unit in from the
    // left and top.
    Rect box{row.left + p.s(16), c - p.s(18) / 2, row.left + p.s(16) + p.s(18), c + p.s(18) / 2};
    float mark_x = static_cast<float>(box.left) + p.sf(1);
    float mark_y = static_cast<float>(box.top) + p.sf(1);
    // Tested before the tick, so that a required runtime looks different from one the user ticked:
    // a click can't turn it off.
    if (required) {
        p.canvas.fill_round_rect_bordered(box, p.sf(3), p.colour(30), p.colour(16), p.pen());
        draw_icon(p, Icon::check, mark_x, mark_y, p.colour(31));
    } else if (ticked) {
        p.canvas.fill_round_rect(box, p.sf(3), p.colour(11));
        draw_icon(p, Icon::check, mark_x, mark_y, p.colour(12));
    } else {
        p.canvas.fill_round_rect_bordered(box, p.sf(3), p.colour(13), p.colour(18), p.pen());
    }
}

void paint_download_row(const Paint& p, std::size_t index)
{
    const Rect& row = p.layout.rows[index];
    const std::vector<DownloadRow>& rows = *p.scene.rows;
    // The layout's rows and the download states are separate lists, so the index is checked before
    // use.
    if (index >= rows.size())
        return;
    const DownloadRow& download = rows[index];
    float x = static_cast<float>(row.left + p.s(16));
    // Half the icon's 16 units above the row's middle, which centres it.
    float y = static_cast<float>(row.top + row.bottom) / 2.0f - p.sf(8);
    switch (download.state) {
    case DownloadRow::State::ready:
        draw_icon(p, Icon::check, x, y, p.colour(35));
        break;
    case DownloadRow::State::downloading:
        draw_icon(p, Icon::download, x, y, p.colour(11));
        break;
    case DownloadRow::State::failed:
        draw_icon(p, Icon::cross, x, y, p.colour(50));
        break;
    case DownloadRow::State::cancelled:
        draw_icon(p, Icon::cross, x, y, p.colour(2));
        break;
    // A waiting row has no icon, but its place stays free.
    case DownloadRow::State::waiting:
        break;
    }
    // The text pass calls the same function with the same arguments, which keeps the bar clear of
    // the name and status.
    DownloadRowRects rects = first_run_download_row_rects(p.layout, download, index, p.scene.dpi);
    if (!rects.bar.empty()) {
        p.canvas.fill_round_rect(rects.bar, p.sf(2), p.colour(32));
        // Without a known fraction only the empty track is drawn. A bar 200 wide at 0.25 gets 50
        // pixels of fill, and a fill that rounds down to zero is left out.
        if (download.fraction) {
            auto filled = static_cast<std::int32_t>(rects.bar.width() * *download.fraction);
            if (filled > 0)
                p.canvas.fill_round_rect({rects.bar.left, rects.bar.top, rects.bar.left + filled, rects.bar.bottom},
                                         p.sf(2), p.colour(11));
        }
    }
    // The cancel rectangles run parallel to the rows; an empty one means that the row has no
    // button.
    if (index < p.layout.cancels.size() && !p.layout.cancels[index].empty()) {
        FirstRunTarget item{FirstRunItem::cancel, static_cast<int>(index)};
        paint_card(p, p.layout.cancels[index], p.hot(item), p.focused(item));
    }
}

void paint_ready_row(const Paint& p, std::size_t index)
{
    const Rect& row = p.layout.rows[index];
    float x = static_cast<float>(row.left + p.s(16));
    // Lines up with the label, not with the row's middle: the icon spans 14 to 30 units and the
    // label 12 to 32, so both centre on 22.
    float y = static_cast<float>(row.top + p.s(14));
    if (index == 0) {
        // The order of the tests matters. With 4 downloads, 2 ready and 1 failed, 3 < 4 still
        // shows the download icon; the failure only shows once nothing is left to wait for. No
        // downloads at all gives the neutral icon first.
        DownloadCounts counts = download_counts(*p.scene.rows);
        if (counts.total == 0)
            draw_icon(p, Icon::info, x, y, p.colour(2));
        else if (counts.ready + counts.failed < counts.total)
            draw_icon(p, Icon::download, x, y, p.colour(11));
        else if (counts.failed == 0)
            draw_icon(p, Icon::check, x, y, p.colour(35));
        else
            draw_icon(p, Icon::info, x, y, p.colour(50));
    } else if (index == 1) {
        // Every state but trusted gets the neutral icon here; the text beside it tells them apart.
        bool trusted = p.state.ca_state == CaStepState::trusted;
        draw_icon(p, trusted ? Icon::check : Icon::info, x, y, p.colour(trusted ? 35 : 2));
    } else {
        draw_icon(p, Icon::folder, x, y, p.colour(2));
    }
}

FirstRunTarget row_item(const FirstRunState& state, std::size_t index)
{
    if (state.step == 0)
        return {FirstRunItem::language, static_cast<int>(index)};
    if (state.step == 1 && !state.downloads_started)
        return {FirstRunItem::runtime, static_cast<int>(index)};
    // Download rows and the last step's rows aren't items themselves. The buttons and links in
    // them draw their own focus.
    return {};
}

void paint_rows(const Paint& p)
{
    const FirstRunLayout& l = p.layout;
    if (l.rows_area.empty())
        return;
    p.canvas.fill_round_rect_bordered(l.rows_area, p.sf(8), p.colour(3), p.colour(4), p.pen());
    auto pen = static_cast<std::int32_t>(p.pen());
    // Row fills stay inside the border. Without this inset, the first and last row would paint
    // over it.
    Rect inner = grow(l.rows_area, -pen);
    for (std::size_t index = 0; index < l.rows.size(); ++index) {
        const Rect& row = l.rows[index];
        Rect r{inner.left, std::max(row.top, inner.top), inner.right, std::min(row.bottom, inner.bottom)};
        // Every row but the last ends in a separator. It is drawn before the row, and r is
        // shortened by its height so that a selected or hover fill doesn't cover it.
        if (index + 1 < l.rows.size()) {
            p.canvas.fill_rect({row.left + p.s(1), row.bottom - pen, row.right - p.s(1), row.bottom}, p.colour(5));
            r.bottom -= pen;
        }
        if (p.state.step == 0)
            paint_language_row(p, index, r);
        else if (p.state.step == 1 && !p.state.downloads_started)
            paint_choice_row(p, index, r);
        else if (p.state.step == 1)
            paint_download_row(p, index);
        else
            paint_ready_row(p, index);
        FirstRunTarget item = row_item(p.state, index);
        // Drawn inwards by 3 units, because a ring outside the row would run into its neighbours.
        if (item.kind != FirstRunItem::none && p.focused(item))
            p.canvas.stroke_round_rect(grow(r, -p.s(3)), p.sf(4), p.colour(7), p.sf(2));
    }
}

void paint_https_box(const Paint& p)
{
    const Rect& box = p.layout.https_box;
    if (box.empty())
        return;
    CaStepState ca = p.state.ca_state;
    p.canvas.fill_round_rect(box, p.sf(6), p.colour(ca == CaStepState::failed ? 55 : 52));
    float x = static_cast<float>(box.left + p.s(14));
    float y = static_cast<float>(box.top + p.s(10)) + p.sf(1);
    // Until downloads start, the box only holds an explanation, so the state of the authority
    // doesn't pick the icon. The text pass branches on the same flag.
    if (!p.state.downloads_started)
        draw_icon(p, Icon::info, x, y, p.colour(11));
    else if (ca == CaStepState::trusted)
        draw_icon(p, Icon::check, x, y, p.colour(35));
    else if (ca == CaStepState::creating || ca == CaStepState::adding)
        draw_icon(p, Icon::lock, x, y, p.colour(11));
    else
        draw_icon(p, Icon::info, x, y, p.colour(ca == CaStepState::failed ? 56 : 2));
}

void paint_shapes(const Paint& p)
{
    const FirstRunLayout& l = p.layout;
    p.canvas.fill_rect(l.footer, p.colour(21));
    p.canvas.fill_rect({l.footer.left, l.footer.top, l.footer.right, l.footer.top + static_cast<std::int32_t>(p.pen())},
                       p.colour(22));
    // Rows scrolled past the view's edge must not cover the footer painted above. The clip is
    // lifted again before the buttons, which lie outside the view.
    p.canvas.set_clip(l.view);
    paint_rows(p);
    paint_https_box(p);
    if (!l.retry.empty())
        paint_card(p, l.retry, p.hot({FirstRunItem::retry, -1}), p.focused({FirstRunItem::retry, -1}));
    // This item is plain text without a card, so the focus ring is its only shape.
    if (!l.change.empty() && p.focused({FirstRunItem::change, -1}))
        focus_ring(p, l.change, p.sf(4));
    // The two cards come as a pair: the first one's rectangle decides for both, here and in the
    // text pass.
    if (!l.create_card.empty()) {
        p.canvas.fill_round_rect(l.create_card, p.sf(8), p.colour(11));
        if (p.focused({FirstRunItem::create, -1}))
            focus_ring(p, l.create_card, p.sf(8));
        bool hot = p.hot({FirstRunItem::add, -1});
        p.canvas.fill_round_rect_bordered(l.add_card, p.sf(8), p.colour(hot ? 6 : 3), p.colour(4), p.pen());
        if (p.focused({FirstRunItem::add, -1}))
            focus_ring(p, l.add_card, p.sf(8));
    }
    // Last within the clip, so that it lies over the content. A null pointer means there is no
    // bar.
    if (p.scene.scroll_bar != nullptr)
        p.scene.scroll_bar->paint(p.canvas, p.palette);
    p.canvas.reset_clip();
    const std::pair<const Rect*, FirstRunItem> buttons[] = {
        {&l.skip, FirstRunItem::skip}, {&l.back, FirstRunItem::back}, {&l.without, FirstRunItem::without}};
    for (const auto& [rect, kind] : buttons) {
        if (!rect->empty())
            paint_card(p, *rect, p.hot({kind, -1}), p.focused({kind, -1}));
    }
    if (l.primary.empty())
        return;
    FirstRunTarget primary{FirstRunItem::primary, -1};
    // The same flag marks the filled, emphasised button and picks the font and text colour in
    // paint_footer_texts. In this form it shows no hover colour.
    if (l.primary_semibold) {
        p.canvas.fill_round_rect(l.primary, p.sf(4), p.colour(11));
        if (p.focused(primary))
            focus_ring(p, l.primary, p.sf(4));
    } else {
        paint_card(p, l.primary, p.hot(primary), p.focused(primary));
    }
}

// `left_to_right` is set for labels, sizes and paths, whose order of reading must not turn with
// the page's language.
void line(const Paint& p, const Rect& rect, std::string_view text, const Font& font, int role,
          TextAlign align = TextAlign::start, bool left_to_right = false)
{
    p.canvas.text_in_rect(rect, text, font, p.colour(role), align, left_to_right);
}

void paint_title_texts(const Paint& p)
{
    const FirstRunState& state = p.state;
    std::string title;
    std::string intro;
    if (state.step == 0) {
        title = p.text(UiTextId::welcome_zephrakon);
        intro = p.text(UiTextId::php_node_js_python_mariadb);
    } else if (state.step == 1 && state.downloads_started) {
        // Ready and failed downloads both count as ended, the same test that picks the icon on the
        // last step.
        DownloadCounts counts = download_counts(*p.scene.rows);
        title = p.text(counts.ready + counts.failed < counts.total ? UiTextId::first_run_downloading
                                                                   : UiTextId::downloads_finished);
        intro = first_run_progress_text(*p.scene.rows, p.language);
    } else if (state.step == 1) {
        title = p.text(UiTextId::what_should_zephrakon_download_now);
        intro = p.text(UiTextId::each_file_checked_before_used);
    } else {
        title = p.text(UiTextId::first_run_zephrakon_ready);
    }
    line(p, p.layout.title, title, p.fonts.semibold24, 1);
    // The last step has a title only.
    if (!intro.empty())
        p.canvas.text(p.layout.intro, intro, p.fonts.regular13, p.colour(2));
}

void paint_card_texts(const Paint& p, const Rect& card, UiTextId title, UiTextId body, int title_role, int body_role)
{
    // The title takes 18 to 40 units from the card's top and the body starts at 46, with 20 units
    // of padding at the sides.
    line(p, {card.left + p.s(20), card.top + p.s(18), card.right - p.s(20), card.top + p.s(40)}, p.text(title),
         p.fonts.semibold14, title_role);
    p.canvas.text({card.left + p.s(20), card.top + p.s(46), card.right - p.s(20), card.bottom - p.s(12)}, p.text(body),
                  p.fonts.regular13, p.colour(body_role));
}

void paint_ready_texts(const Paint& p)
{
    const FirstRunLayout& l = p.layout;
    // The order must match paint_ready_row, which picks its icons by the same index.
    const UiTextId labels[] = {UiTextId::runtimes_runtimes, UiTextId::first_run_https, UiTextId::new_projects_go};
    const std::string values[] = {first_run_ready_text(*p.scene.rows, p.language, p.state.downloads_skipped),
                                  ca_trust_text(p.state.ca_state, p.state.ca_error, p.state.ca_browsers, p.language)};
    for (std::size_t index = 0; index < std::min<std::size_t>(3, l.rows.size()); ++index) {
        const Rect& value = l.values[index];
        const Rect& row = l.rows[index];
        line(p, {value.left, row.top + p.s(12), value.right, row.top + p.s(32)}, p.text(labels[index]),
             p.fonts.semibold14, 1);
        // There are only two prepared values. The third row shows the scene's folder, a path kept
        // left to right.
        if (index < 2)
            p.canvas.text(value, values[index], p.fonts.regular13, p.colour(2));
        else
            line(p, value, p.scene.folder, p.fonts.regular13, 2, TextAlign::start, true);
    }
    if (!l.change.empty()) {
        // While a folder request is pending, the link takes the colour of secondary text.
        line(p, l.change, p.text(UiTextId::first_run_change), p.fonts.regular13, p.state.folders_request == 0 ? 10 : 2,
             TextAlign::end);
    }
    if (!l.create_card.empty()) {
        paint_card_texts(p, l.create_card, UiTextId::create_your_first_project, UiTextId::start_from_template_php_app,
                         12, 12);
        paint_card_texts(p, l.add_card, UiTextId::first_run_add_existing_folder,
                         UiTextId::project_you_already_have_zephrakon, 1, 2);
    }
}

void paint_download_texts(const Paint& p)
{
    const std::vector<DownloadRow>& rows = *p.scene.rows;
    // Bounded by both lists, since either may be the shorter one.
    for (std::size_t index = 0; index < std::min(rows.size(), p.layout.rows.size()); ++index) {
        const DownloadRow& row = rows[index];
        DownloadRowRects rects = first_run_download_row_rects(p.layout, row, index, p.scene.dpi);
        line(p, rects.name, row.label, p.fonts.semibold14, 1, TextAlign::start, true);
        line(p, rects.status, row.status, p.fonts.regular13, row.state == DownloadRow::State::failed ? 50 : 2);
        if (index < p.layout.cancels.size() && !p.layout.cancels[index].empty())
            line(p, p.layout.cancels[index], p.text(UiTextId::wizard_cancel), p.fonts.regular13, 1, TextAlign::centre);
    }
}

void paint_choice_texts(const Paint& p)
{
    const std::vector<RuntimeChoice>& choices = p.state.choices;
    for (std::size_t index = 0; index < std::min(choices.size(), p.layout.rows.size()); ++index) {
        const Rect& row = p.layout.rows[index];
        // The name starts behind the tick box: 16 units of padding, 18 of box and 12 of gap, so
        // 46.
        std::int32_t x = row.left + p.s(16) + p.s(18) + p.s(12);
        Rect name{x, row.top, std::min(x + p.s(150), row.right - p.s(16)), row.bottom};
        // In a row from 0 to 500 at 96 dpi the name takes 46 to 196, the size 414 to 484 and the
        // note 208 to 402. In a row only 200 wide the name ends at 184, and the maxima leave the
        // size and the note with zero width instead of a negative one.
        Rect size{std::max(name.right, row.right - p.s(16) - p.s(70)), row.top, row.right - p.s(16), row.bottom};
        Rect note{name.right + p.s(12), row.top, std::max(name.right + p.s(12), size.left - p.s(12)), row.bottom};
        line(p, name, choices[index].label, p.fonts.semibold14, 1, TextAlign::start, true);
        line(p, note, p.text(choices[index].note), p.fonts.regular13, 2);
        // A size of 0 is left blank.
        if (choices[index].size > 0)
            line(p, size, size_text(choices[index].size), p.fonts.regular12, 2, TextAlign::end, true);
    }
}

void paint_runtimes_texts(const Paint& p)
{
    const FirstRunState& state = p.state;
    const FirstRunLayout& l = p.layout;
    // Tested before the list state, which may still say shown while downloads run. paint_rows puts
    // the same flag first.
    if (state.downloads_started) {
        paint_download_texts(p);
    } else if (state.list_state == RuntimeListState::shown) {
        paint_choice_texts(p);
    } else if (state.list_state == RuntimeListState::failed) {
        p.canvas.text(l.status_line, runtime_list_error_text(state.list_error, p.language), p.fonts.regular13,
                      p.colour(50));
        line(p, l.retry, p.text(UiTextId::try_again), p.fonts.regular13, 1, TextAlign::centre);
    } else {
        // A list not yet asked for and one still loading share this text.
        line(p, l.status_line, p.text(UiTextId::getting_list_runtimes), p.fonts.regular13, 2);
    }
    if (!l.https_box.empty()) {
        const Rect& box = l.https_box;
        // The icon spans 14 to 30 units from the box's left, so the text begins at 40 with a gap
        // of 10.
        Rect text{box.left + p.s(40), box.top + p.s(10), box.right - p.s(14), box.bottom - p.s(10)};
        if (state.downloads_started) {
            p.canvas.text(text, ca_trust_text(state.ca_state, state.ca_error, state.ca_browsers, p.language),
                          p.fonts.regular13, p.colour(state.ca_state == CaStepState::failed ? 56 : 1));
        } else {
            p.canvas.text(text, p.text(UiTextId::certificate_added_while_downloading), p.fonts.regular12, p.colour(1));
        }
    }
    if (!l.https_note.empty())
        p.canvas.text(l.https_note, p.text(UiTextId::if_you_choose_no_projects), p.fonts.regular12, p.colour(2));
}

void paint_language_texts(const Paint& p)
{
    const FirstRunLayout& l = p.layout;
    line(p, l.language_label, p.text(UiTextId::first_run_language), p.fonts.semibold14, 1);
    for (std::size_t index = 0; index < std::min<std::size_t>(4, l.rows.size()); ++index) {
        const Rect& row = l.rows[index];
        LanguageChoiceText choice = language_choice_text(static_cast<int>(index), p.state.auto_language, p.language);
        // Behind the radio mark: 16 units of padding, a disc 18 wide and 12 of gap.
        std::int32_t n = row.left + p.s(18) + p.s(16) + p.s(12);
        std::int32_t right = row.right - p.s(16);
        if (!choice.help.empty()) {
            Rect note{n, row.top, right, row.bottom};
            line(p, note, choice.help, p.fonts.regular12, 2, TextAlign::end);
            // Keeps the name out of the help text's last 120 units. In a row from 0 to 400 at 96
            // dpi the name gets 46 to 264; in a narrow one the maximum stops its right edge at its
            // left.
            right = std::max(n, right - p.s(120));
        }
        line(p, {n, row.top, std::max(n, right), row.bottom}, choice.name, p.fonts.regular14, 1);
    }
    p.canvas.text(l.language_note, p.text(UiTextId::page_changes_at_once_later), p.fonts.regular12, p.colour(2));
}

void paint_footer_texts(const Paint& p)
{
    const FirstRunLayout& l = p.layout;
    // The layout has already settled whether the note wraps; this only picks the matching way to
    // draw it.
    if (!l.footer_note.empty() && l.footer_note_wraps)
        p.canvas.text(l.footer_note, p.scene.page->footer_note(), p.fonts.regular13, p.colour(2));
    else if (!l.footer_note.empty())
        line(p, l.footer_note, p.scene.page->footer_note(), p.fonts.regular13, 2);
    const std::pair<const Rect*, UiTextId> buttons[] = {{&l.skip, UiTextId::skip_setup},
                                                        {&l.back, UiTextId::back},
                                                        {&l.without, UiTextId::continue_without_downloading}};
    for (const auto& [rect, id] : buttons) {
        if (!rect->empty())
            line(p, *rect, p.text(id), p.fonts.regular13, 1, TextAlign::centre);
    }
    if (!l.primary.empty()) {
        line(p, l.primary, p.text(l.primary_text), l.primary_semibold ? p.fonts.semibold13 : p.fonts.regular13,
             l.primary_semibold ? 12 : 1, TextAlign::centre);
    }
}

void paint_texts(const Paint& p)
{
    const FirstRunLayout& l = p.layout;
    // The step labels lie outside the scrolling view, so they are drawn before the clip is set.
    for (std::size_t step = 0; step < std::min<std::size_t>(3, l.rail_tabs.size()); ++step) {
        bool current = static_cast<int>(step) == p.state.step;
        line(p, l.rail_tabs[step], first_run_rail_label(static_cast<int>(step), p.state.step, p.language),
             current ? p.fonts.semibold13 : p.fonts.regular13, current ? 11 : 2);
    }
    p.canvas.push_clip(l.view);
    paint_title_texts(p);
    if (p.state.step == 0)
        paint_language_texts(p);
    else if (p.state.step == 1)
        paint_runtimes_texts(p);
    else
        paint_ready_texts(p);
    // Must come before the footer texts, which the view's clip would cut off.
    p.canvas.restore();
    paint_footer_texts(p);
}

}  // namespace

void paint_first_run(Canvas& canvas, const FirstRunScene& scene, int pass)
{
    const FirstRunState& state = scene.page->state();
    Paint p{canvas, scene, state, state.layout, *scene.palette, *scene.fonts, scene.page->language()};
    // The shapes have to be painted first, since the fills would cover the texts.
    if (pass == 0)
        paint_shapes(p);
    else
        paint_texts(p);
}

}  // namespace zephrakon::window
