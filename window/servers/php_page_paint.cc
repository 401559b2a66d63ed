// The PHP page's painting: shapes first, then texts.
#include <algorithm>

#include "window/panel/php_edits.h"
#include "window/servers/php_page.h"
#include "window/settings/page_painting.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// Keeps a border at least one pixel wide: a scaled width of 0.75 becomes 1, while 1.5 stays.
float pen_of(SettingsHost& host)
{
    return std::max(1.0f, host.scale_f(1));
}

// Must give the same text as the joined call in arrange, which measured the height of the box that
// this text is painted in.
std::string joined_problems(const PhpCard& card)
{
    std::string out;
    for (const auto& problem : card.problems)
        out += (out.empty() ? "" : "; ") + problem;
    return out;
}

}  // namespace

// The qualifier is needed because the member's name hides the free function; without it the call
// with three arguments wouldn't compile.
void PhpPage::paint_chevron(window::Canvas& canvas, const Rect& rect)
{
    window::paint_chevron(canvas, host_, rect);
}

// Draws the shapes that the texts are later laid on. Without a card only the version box and the
// runtimes button are drawn, since the helpers further down dereference card_.
void PhpPage::paint_controls(window::Canvas& canvas)
{
    auto& h = host_;
    const auto& palette = h.palette();
    paint_version_box(canvas, h, layout_.head, {item_kind::php_version, -1, -1});
    SettingsItem runtimes{item_kind::php_runtimes, -1, -1};
    paint_button(canvas, h, layout_.runtimes, h.hot(runtimes), h.focus_ring_visible(runtimes), h.connected());
    if (!layout_.problems.empty())
        canvas.fill_round_rect(layout_.problems, h.scale_f(4), palette[55]);
    if (!card_)
        return;
    paint_extension_shapes(canvas);
    paint_ini_shapes(canvas);
    bool pending = footer_enabled();
    SettingsItem discard{item_kind::php_discard, -1, -1};
    // The hover look is tied to pending, so a disabled discard button doesn't react to the
    // pointer, though it can still show the focus ring.
    paint_button(canvas, h, layout_.footer.discard, h.hot(discard) && pending, h.focus_ring_visible(discard), pending);
    SettingsItem save{item_kind::php_save, -1, -1};
    // Save gets its filled look only when it can be used. Otherwise it's drawn as a disabled
    // button without hover. paint_footer_texts picks the label's colour by the same test, and the
    // two must agree to stay readable.
    if (pending && h.connected()) {
        canvas.fill_round_rect(layout_.footer.save, h.scale_f(4), palette[11]);
        if (h.focus_ring_visible(save))
            paint_focus_ring(canvas, h, layout_.footer.save);
    } else {
        paint_button(canvas, h, layout_.footer.save, false, h.focus_ring_visible(save), false);
    }
}

// Draws the search frame and the check boxes of the rows. Within a row the order counts: hover
// first, then box, tick and focus ring, each over the one before. A card must be present.
void PhpPage::paint_extension_shapes(window::Canvas& canvas)
{
    auto& h = host_;
    const auto& palette = h.palette();
    canvas.fill_round_rect_bordered(layout_.search, h.scale_f(4), palette[13], palette[14], pen_of(h));
    // When the edit control itself has the focus, the frame gets a thick stroke; the focus ring is
    // drawn only in the other case, so the two don't overlap.
    auto* search = edit_line(-1);
    SettingsItem find{item_kind::php_find, -1, -1};
    if (search != nullptr && search->control() != nullptr && search->control()->has_focus())
        canvas.stroke_round_rect(layout_.search, h.scale_f(4), palette[11], h.scale_f(2));
    else if (h.focus_ring_visible(find))
        paint_focus_ring(canvas, h, layout_.search);
    bool fixed = card_->extensions_fixed;
    for (std::size_t row = 0; row < layout_.rows.size(); ++row) {
        const auto& rect = layout_.rows[row];
        SettingsItem item{item_kind::php_extension, -1, static_cast<std::int32_t>(row)};
        if (h.hot(item) && !fixed)
            canvas.fill_round_rect(rect, h.scale_f(4), palette[6]);
        // Centres a box of 16 in the row: at a scale of 1, a row from 100 to 128 has its middle at
        // 114 and the box runs from 106 to 122.
        auto box_top = (rect.top + rect.bottom) / 2 - h.scale(8);
        Rect box{rect.left + h.scale(2), box_top, rect.left + h.scale(18), box_top + h.scale(16)};
        // Pending edits count here, so the tick changes right after toggle_row, before anything is
        // saved.
        bool on = extension_edit_state(*card_, edits_, layout_.row_names[row]);
        // Fixed comes first, so a built-in extension has the same muted box whether on or off, and
        // only the tick tells them apart.
        if (fixed)
            canvas.fill_round_rect_bordered(box, h.scale_f(3), palette[30], palette[16], pen_of(h));
        else if (on)
            canvas.fill_round_rect(box, h.scale_f(3), palette[11]);
        else
            canvas.fill_round_rect_bordered(box, h.scale_f(3), palette[13], palette[18], pen_of(h));
        if (on)
            paint_check_mark(canvas, h, box, palette[fixed ? 31 : 12]);
        if (h.focus_ring_visible(item))
            paint_focus_ring(canvas, h, rect);
    }
    // The link's text is drawn in paint_extension_texts, so the focus ring is its only shape.
    if (h.focus_ring_visible({item_kind::php_more, -1, -1}))
        paint_focus_ring(canvas, h, layout_.more);
}

// Draws the two file buttons and the fields' frames. The loop runs over the layout but also reads
// ini_lines_ at the same index, so after ini_lines_ changes the page has to be laid out again
// before it's painted.
void PhpPage::paint_ini_shapes(window::Canvas& canvas)
{
    auto& h = host_;
    const auto& palette = h.palette();
    for (auto kind : {item_kind::php_edit_ini, item_kind::php_final_ini}) {
        SettingsItem item{kind, -1, -1};
        paint_button(canvas, h, item_rect(item), h.hot(item) && h.connected(), h.focus_ring_visible(item),
                     h.connected());
    }
    const auto& lines = ini_lines_;
    for (std::size_t line = 0; line < layout_.lines.size(); ++line) {
        const auto& rects = layout_.lines[line];
        SettingsItem item{item_kind::php_field, -1, static_cast<std::int32_t>(line)};
        bool changed = edited_flag(*card_, edits_, lines[line].name);
        bool choice = !lines[line].choices.empty();
        auto border = palette[14];
        auto width = pen_of(h);
        // One border wins, in this order: refused by the last save, hinted, changed. The first two
        // are also thicker.
        if (static_cast<std::int32_t>(line) == layout_.error_line) {
            border = palette[56];
            width = h.scale_f(2);
        } else if (layout_.hinted[line]) {
            border = palette[38];
            width = h.scale_f(2);
        } else if (changed) {
            border = palette[11];
        }
        // The fill is chosen apart from the border, so a changed setting with a hint keeps its
        // changed fill inside the hint's border. Hover shows only on unchanged fields that open a
        // menu.
        auto fill = palette[changed ? 33 : (choice && h.hot(item)) ? 6 : 13];
        canvas.fill_round_rect_bordered(rects.field, h.scale_f(4), fill, border, width);
        auto* box = edit_line(static_cast<std::int32_t>(line));
        if (box != nullptr && box->control() != nullptr && box->control()->has_focus())
            canvas.stroke_round_rect(rects.field, h.scale_f(4), palette[11], h.scale_f(2));
        else if (h.focus_ring_visible(item))
            paint_focus_ring(canvas, h, rects.field);
        // The arrow marks the fields that open a menu. paint_ini_texts keeps 26 free on the right
        // so that the value doesn't run into it.
        if (choice)
            paint_chevron(canvas, rects.field);
        if (h.focus_ring_visible({item_kind::php_reset, -1, static_cast<std::int32_t>(line)}))
            paint_focus_ring(canvas, h, rects.reset);
    }
}

// Draws the texts over the shapes, from the head down to the footer. The parts after the card
// check read card_ directly, so they must stay behind it.
void PhpPage::paint_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_title(canvas, h, layout_.head.title, UiTextId::php_php);
    paint_wrapped(canvas, h, layout_.head.description, ui_text(language, UiTextId::defaults_every_project_shared_sites),
                  fonts.regular12, 2);
    paint_version_texts(canvas, h, layout_.head, UiTextId::php_version, "PHP " + shown_version(), true);
    // A runtimes rectangle exists only when arrange found no installed PHP, so it decides which
    // message is shown. In the other case the message rectangle is filled only while loading.
    if (!layout_.runtimes.empty()) {
        paint_wrapped(canvas, h, layout_.message, ui_text(language, UiTextId::no_php_installed_yet_download),
                      fonts.regular13, 1);
        paint_button_label(canvas, h, layout_.runtimes, ui_text(language, UiTextId::go_runtimes), true);
    } else {
        paint_line(canvas, h, layout_.message, ui_text(language, UiTextId::loading), fonts.regular13, 2);
    }
    if (!card_)
        return;
    if (!layout_.problems.empty()) {
        // These insets are the ones that arrange allowed for when it measured the text, 24 across
        // and 14 down in total.
        Rect inside{layout_.problems.left + h.scale(12), layout_.problems.top + h.scale(7),
                    layout_.problems.right - h.scale(12), layout_.problems.bottom - h.scale(7)};
        paint_wrapped(canvas, h, inside,
                      ui_text_format(language, UiTextId::some_php_settings_were_skipped, {joined_problems(*card_)}),
                      fonts.regular12, 56);
    }
    paint_extension_texts(canvas);
    paint_ini_texts(canvas);
    paint_footer_texts(canvas);
}

void PhpPage::paint_extension_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_line(canvas, h, layout_.extensions_heading, ui_text(language, UiTextId::extensions), fonts.semibold14, 1);
    // Both numbers come from the whole card and not from the rows on show, so a search or a cut
    // list doesn't change them. The count of those switched on includes pending edits.
    paint_line(
        canvas, h, layout_.count,
        ui_text_format(language, UiTextId::php_of_on,
                       {std::to_string(count_extensions_on(*card_, edits_)), std::to_string(card_->extensions.size())}),
        fonts.regular12, 2);
    bool fixed = card_->extensions_fixed;
    for (std::size_t row = 0; row < layout_.rows.size(); ++row) {
        const auto& rect = layout_.rows[row];
        const auto& note = layout_.row_notes[row];
        const auto& name = layout_.row_names[row];
        const auto said = extension_note(name);
        const bool missing = said == UiTextId::not_php;
        // The name starts clear of the check box, which ends at 18, and stops where the note
        // begins, so that a long name doesn't run under the note.
        Rect label{rect.left + h.scale(26), rect.top, note.empty() ? rect.right : note.left, rect.bottom};
        // Names of fixed and absent extensions use colour 31, the one that the save label has when
        // it's disabled.
        paint_line(canvas, h, label, name, fonts.regular13, !fixed && !missing ? 1 : 31, true);
        if (!note.empty() && said)
            paint_line(canvas, h, note, ui_text(language, *said), fonts.regular12, 2);
    }
    paint_line(canvas, h, layout_.more_note, layout_.note_text, fonts.regular12, 2);
    paint_line(canvas, h, layout_.more, ui_text(language, layout_.more_text), fonts.regular12, 10);
}

// Draws the labels, reset links, chosen values, error and hints. The rectangles come from
// layout_ini, which measured the hints in the same font, so a change of font has to be made in
// both places.
void PhpPage::paint_ini_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_ini_card_head_texts(canvas, h, layout_.ini_head, IniTexts);
    const auto& lines = ini_lines_;
    for (std::size_t line = 0; line < layout_.lines.size(); ++line) {
        const auto& rects = layout_.lines[line];
        paint_line(canvas, h, rects.label, lines[line].name, fonts.regular12, 2, true);
        if (!rects.reset.empty())
            canvas.text_in_rect(rects.reset, ui_text(language, UiTextId::php_reset), fonts.regular12, h.palette()[10],
                                TextAlign::end, false);
        // A setting without choices is typed into an edit box that shows its own text; painting
        // the value here as well would draw it twice.
        if (lines[line].choices.empty())
            continue;
        Rect inside{rects.field.left + h.scale(8), rects.field.top, rects.field.right - h.scale(26),
                    rects.field.bottom};
        auto value = edited_ini_value(*card_, edits_, lines[line].name);
        // An empty value means that nothing is set, so the word for the default stands in for it,
        // in the colour of the labels and not that of a real value.
        if (value.empty())
            paint_line(canvas, h, inside, ui_text(language, UiTextId::php_default), fonts.regular13, 2);
        else
            paint_line(canvas, h, inside, value, fonts.regular13, 1, true);
    }
    // The rectangle is filled only if layout_ini found the refused setting among the lines.
    if (!layout_.error.empty())
        paint_line(canvas, h, layout_.error, h.ltr_text(refused_.message), fonts.regular12, 56);
    for (const auto& [rect, text] : layout_.hints)
        paint_wrapped(canvas, h, rect, text, fonts.regular12, 38);
    paint_line(canvas, h, layout_.custom_note, ui_text(language, UiTextId::php_own_lines_come_after_fields),
               fonts.regular12, 2);
}

// Draws the note and the labels of discard and save. The note must be the text that layout_footer
// passed to layout_save_bar, as the bar was laid out with it.
void PhpPage::paint_footer_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_wrapped(canvas, h, layout_.footer.apply_note, php_apply_note(*card_, language), fonts.regular12, 2);
    bool pending = footer_enabled();
    paint_button_label(canvas, h, layout_.footer.discard, ui_text(language, UiTextId::discard), pending);
    auto save_colour = h.palette()[pending && h.connected() ? 12 : 31];
    // While a save is running the label says so; read_result clears saving_ when the answer
    // arrives, whether it succeeded or not.
    canvas.text_in_rect(layout_.footer.save, ui_text(language, saving_ ? UiTextId::saving : UiTextId::php_save),
                        fonts.regular13, save_colour, TextAlign::centre, false);
}

}  // namespace zephrakon::window
