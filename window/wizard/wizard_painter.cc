/*
 * Draws the wizard from a finished layout in two passes, first the filled shapes and then the
 * texts, and builds the sentences for the address, the folder and the title. Both passes read the
 * same scene, and a Paint value bundles its parts for one call. The painter decides no positions
 * of its own beyond insets inside the laid-out rectangles. The layout must come from the state and
 * template list being drawn, because cards and menus are matched to their data by index.
 */
#include "window/wizard/wizard_painter.h"

#include <algorithm>

#include "core/encodings/text_direction.h"
#include "window/panel/panel_shapes.h"
#include "window/projects/project_rules.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

std::string wizard_address_text(const std::string& name, const ServerStatus& servers, UiLanguage language)
{
    // An unusable name gets the naming rule in place of an address. paint_name_text makes the same
    // test to choose the colour, so the two must change together.
    if (!valid_project_name(name))
        return std::string(ui_text(language, UiTextId::lower_case_letters_digits_not));
    // The address is forced left to right so that it isn't reordered inside a right-to-left
    // sentence.
    return ui_text_format(language, UiTextId::address, {core::force_ltr(project_address(name, servers))});
}

std::string wizard_folder_text(const std::string& folder, const std::string& name, UiLanguage language)
{
    std::string path = folder;
    // A slash is added only where one is missing: "/srv" and "/srv/" with the name "blog" both
    // give "/srv/blog". An empty folder stays without one, so the path isn't turned into one at
    // the root.
    if (!path.empty() && !path.ends_with('/'))
        path += '/';
    // Until the name is valid the path ends in an ellipsis, as in "/srv/…", rather than showing a
    // folder that won't be made.
    path += valid_project_name(name) ? name : "…";
    return ui_text_format(language, UiTextId::wizard_project_folder, {core::force_ltr(path)});
}

std::string wizard_status_text(WizardStep step, const std::string& job_state, const std::string& name,
                               UiLanguage language)
{
    // The earlier steps return before the job state is looked at, since the record may belong to a
    // previous creation.
    switch (step) {
    case WizardStep::template_choice:
        return std::string(ui_text(language, UiTextId::what_you_building));
    case WizardStep::name_and_folder:
        return std::string(ui_text(language, UiTextId::name_folder));
    case WizardStep::versions:
        return std::string(ui_text(language, UiTextId::wizard_versions));
    case WizardStep::making:
        break;
    }
    if (job_state == "done")
        return ui_text_format(language, UiTextId::wizard_ready, {name});
    if (job_state == "failed" || job_state == "cancelled")
        return std::string(ui_text(language, UiTextId::project_wasnt_made));
    // Any other state text, an empty one included, reads as still being made; this covers the
    // moment before the job's first report.
    return ui_text_format(language, UiTextId::wizard_making, {name});
}

namespace {

// Holds references only, so it must not outlive the paint_wizard call that builds it. The
// geometry's fonts and the scene's palette are dereferenced without a check and must be set.
struct Paint {
    Canvas& canvas;
    const WizardScene& scene;
    const WizardGeometry& g;
    const WizardLayout& l;
    const WizardState& state;

    [[nodiscard]] std::uint32_t colour(int role) const { return (*scene.palette)[static_cast<std::size_t>(role)]; }
    // Keeps the fraction, for radii and strokes, where WizardGeometry::s gives whole pixels: 10 at
    // 120 dpi is 12.5.
    [[nodiscard]] float sf(float length) const { return static_cast<float>(g.dpi) * length / 96.0f; }
    [[nodiscard]] float border() const { return hairline_width(g.dpi); }
    [[nodiscard]] std::string text(UiTextId id) const { return std::string(ui_text(g.language, id)); }
    [[nodiscard]] const UiFonts& fonts() const { return *g.fonts; }
    // Buttons carry index -1, so the default matches them; cards and menus must pass their own
    // index or they never match.
    [[nodiscard]] bool hot(WizardHit kind, int index = -1) const { return scene.hover == WizardItem{kind, index}; }
    [[nodiscard]] bool focused(WizardHit kind, int index = -1) const { return scene.focus == WizardItem{kind, index}; }
    void ring(const Rect& rect, float radius) const
    {
        paint_focus_ring(canvas, rect, 2, 2 + radius, *scene.palette, g.dpi);
    }
};

void paint_card_shapes(const Paint& p, std::size_t i)
{
    const auto& card = p.l.cards[i];
    auto index = static_cast<int>(i);
    // The selected look wins over hover, so pointing at the selected card changes nothing. The
    // focus ring is drawn separately and can appear with either.
    if (i == p.state.card)
        p.canvas.fill_round_rect_bordered(card, p.sf(8), p.colour(24), p.colour(11), p.sf(2));
    else
        p.canvas.fill_round_rect_bordered(card, p.sf(8), p.colour(p.hot(WizardHit::card, index) ? 6 : 3), p.colour(4),
                                          p.border());
    if (p.focused(WizardHit::card, index))
        p.ring(card, p.sf(8));
    const auto& item = (*p.scene.flow).templates()[i];
    // paint_templates_text works out this same square for the letters in it; change both together.
    Rect mark{card.left + p.g.s(14), card.top + p.g.s(14), card.left + p.g.s(46), card.top + p.g.s(46)};
    p.canvas.fill_round_rect(mark, p.sf(6), item.mark_bg);
    // The text pass calls the same function with the same card, which is what keeps each chip's
    // text on its background.
    for (const auto& chip : template_chip_rects(p.g, card, item))
        p.canvas.fill_round_rect(chip, p.sf(9), p.colour(8));
}

void paint_menu_box(const Paint& p, std::size_t i)
{
    const auto& box = p.l.menu_boxes[i];
    auto index = static_cast<int>(i);
    p.canvas.fill_round_rect_bordered(box, p.sf(4), p.colour(p.hot(WizardHit::menu, index) ? 6 : 13), p.colour(14),
                                      p.border());
    if (p.focused(WizardHit::menu, index))
        p.ring(box, p.sf(4));
    // The two lines meet 2 units below the middle and form an arrow pointing down. It reaches from
    // 18 to 10 units off the right edge, and paint_menus_text ends its text 26 off, so they don't
    // overlap.
    auto xc = static_cast<float>(box.right) - p.sf(14);
    auto ym = static_cast<float>(box.top + box.bottom) / 2.0f;
    p.canvas.draw_line(xc - p.sf(4), ym - p.sf(2), xc, ym + p.sf(2), p.colour(2), p.sf(1.3f));
    p.canvas.draw_line(xc, ym + p.sf(2), xc + p.sf(4), ym - p.sf(2), p.colour(2), p.sf(1.3f));
}

void paint_shapes(const Paint& p)
{
    const auto& l = p.l;
    // The card comes first because everything after it is drawn on top.
    p.canvas.fill_round_rect_bordered(l.card, p.sf(8), p.colour(3), p.colour(4), p.border());
    // At least one pixel, so the line above the bar can't vanish when scaled down. It starts and
    // ends a pixel inside the card to leave the border whole.
    auto line = std::max(1, p.g.s(1));
    p.canvas.fill_rect({l.card.left + 1, l.bar.top, l.card.right - 1, l.bar.top + line}, p.colour(5));
    for (std::size_t i = 0; i < l.cards.size(); ++i)
        paint_card_shapes(p, i);
    for (std::size_t i = 0; i < l.menu_boxes.size(); ++i)
        paint_menu_box(p, i);
    // The name box stands for the whole name step, as the layout sets the folder box together with
    // it. Only the box is drawn; its text belongs to the real field over it.
    if (!l.name_box.empty()) {
        p.canvas.fill_round_rect_bordered(l.name_box, p.sf(4), p.colour(13), p.colour(14), p.border());
        p.canvas.fill_round_rect_bordered(l.folder_box, p.sf(4), p.colour(0), p.colour(14), p.border());
    }
    const std::pair<const Rect*, WizardHit> buttons[] = {{&l.browse, WizardHit::browse},
                                                         {&l.add_folder, WizardHit::add_folder},
                                                         {&l.from_backup, WizardHit::from_backup},
                                                         {&l.cancel, WizardHit::cancel},
                                                         {&l.back, WizardHit::back}};
    // The primary button isn't in this list because it has its own fill and ring below.
    for (const auto& [rect, kind] : buttons) {
        if (!rect->empty())
            paint_card(p.canvas, *rect, p.hot(kind), p.focused(kind), *p.scene.palette, p.g.dpi);
    }
    if (!l.primary.empty()) {
        p.canvas.fill_round_rect(l.primary, p.sf(4), p.colour(11));
        if (p.focused(WizardHit::primary))
            p.ring(l.primary, p.sf(4));
    }
    // True only in the making step, and only when the window leaves room for the log.
    if (l.log.height() > 0)
        p.canvas.fill_round_rect(l.log, p.sf(6), p.colour(26));
}

void paint_templates_text(const Paint& p)
{
    const auto& templates = p.scene.flow->templates();
    if (templates.empty()) {
        // Without a list the content says why: still loading, or what went wrong.
        const auto& flow = *p.scene.flow;
        // A list that loaded empty without an error shows "-" where the error text would go, so
        // the sentence has no hole.
        auto line = flow.templates_loaded()
            ? ui_text_format(
                  p.g.language, UiTextId::templates_come_with_runtime_list,
                  {flow.templates_error().empty() ? std::string("-") : core::force_ltr(flow.templates_error())})
            : p.text(UiTextId::loading_templates);
        p.canvas.text(p.l.content, line, p.fonts().regular14, p.colour(2));
        return;
    }
    // Runs over the cards laid out, which can be fewer than the templates; card i shows template
    // i.
    for (std::size_t i = 0; i < p.l.cards.size(); ++i) {
        const auto& card = p.l.cards[i];
        const auto& item = templates[i];
        Rect mark{card.left + p.g.s(14), card.top + p.g.s(14), card.left + p.g.s(46), card.top + p.g.s(46)};
        p.canvas.text_in_rect(mark, item.mark, p.fonts().semibold12, item.mark_fg, TextAlign::centre, true);
        Rect title{card.left + p.g.s(14), card.top + p.g.s(52), card.right - p.g.s(14), card.top + p.g.s(72)};
        p.canvas.text_in_rect(title, item.title, p.fonts().semibold14, p.colour(1), TextAlign::start, false);
        // Ends 32 units above the card's bottom while the chips begin 30 above it, so a long
        // description has its own area.
        Rect about{card.left + p.g.s(14), card.top + p.g.s(74), card.right - p.g.s(14), card.bottom - p.g.s(32)};
        p.canvas.text(about, item.description, p.fonts().regular12, p.colour(2));
        auto chips = template_chip_rects(p.g, card, item);
        // Counted by the rectangles, not by item.chips, because chips that didn't fit have none.
        for (std::size_t c = 0; c < chips.size(); ++c)
            p.canvas.text_in_rect(chips[c], item.chips[c], p.fonts().regular12, p.colour(9), TextAlign::centre, true);
    }
}

void paint_name_text(const Paint& p)
{
    const auto& l = p.l;
    // Taken from the scene, as state.name is written only when the user moves on or back and would
    // lag behind the typing.
    const auto& name = p.scene.name;
    p.canvas.text_in_rect(l.name_label, p.text(UiTextId::wizard_name), p.fonts().semibold13, p.colour(1),
                          TextAlign::start, false);
    p.canvas.text_in_rect(l.address, wizard_address_text(name, *p.scene.servers, p.g.language), p.fonts().regular12,
                          p.colour(valid_project_name(name) ? 2 : 50), TextAlign::start, false);
    p.canvas.text_in_rect(l.folder_label, p.text(UiTextId::made), p.fonts().semibold13, p.colour(1), TextAlign::start,
                          false);
    Rect folder{l.folder_box.left + p.g.s(10), l.folder_box.top, l.folder_box.right - p.g.s(10), l.folder_box.bottom};
    p.canvas.text_in_rect(folder, p.state.folder, p.fonts().regular13, p.colour(1), TextAlign::start, true);
    p.canvas.text_in_rect(l.browse, p.text(UiTextId::browse), p.fonts().regular13, p.colour(1), TextAlign::centre,
                          false);
    p.canvas.text(l.folder_line, wizard_folder_text(p.state.folder, name, p.g.language), p.fonts().regular12,
                  p.colour(2));
}

void paint_menus_text(const Paint& p)
{
    const auto& menus = p.state.menus;
    // Bounded by both lists, so a layout made for a different number of menus can't read past
    // either.
    for (std::size_t i = 0; i < p.l.menu_boxes.size() && i < menus.size(); ++i) {
        p.canvas.text_in_rect(p.l.menu_labels[i], menus[i].label, p.fonts().regular12, p.colour(2), TextAlign::start,
                              false);
        auto pick = p.scene.flow->shown_pick(i);
        // A menu without a valid pick keeps its label and an empty box.
        if (pick >= menus[i].choices.size())
            continue;
        const auto& box = p.l.menu_boxes[i];
        Rect inner{box.left + p.g.s(8), box.top, box.right - p.g.s(26), box.bottom};
        p.canvas.text_in_rect(inner, menus[i].choices[pick].label, p.fonts().regular13, p.colour(1), TextAlign::start,
                              false);
    }
    p.canvas.text(p.l.note, p.text(UiTextId::versions_not_installed_yet_downloaded), p.fonts().regular12, p.colour(2));
}

void paint_making_text(const Paint& p)
{
    const auto& job = *p.scene.job;
    bool failed = job.state == "failed";
    bool ended_badly = failed || job.state == "cancelled";
    // A job that failed or was cancelled shows its error, any other its current step. Only failure
    // gets the error colour, since a cancelled job was stopped on request.
    auto line = ended_badly ? job.error : job.step;
    if (p.g.right_to_left)
        line = core::force_ltr(line);
    p.canvas.text(p.l.status, line, p.fonts().regular13, p.colour(failed ? 50 : 1));
    // With less than a row of height only the status line is drawn.
    if (p.l.log.height() <= p.g.s(17))
        return;
    Rect inner{p.l.log.left + p.g.s(10), p.l.log.top + p.g.s(8), p.l.log.right - p.g.s(10), p.l.log.bottom - p.g.s(8)};
    // Shows the newest lines. At 96 dpi a log 187 high leaves 171 inside, which is 10 rows; of 25
    // lines the first drawn is then 15. The inner max guards the division and the outer one keeps
    // a row.
    auto fits = static_cast<std::size_t>(std::max(1, inner.height() / std::max(1, p.g.s(17))));
    // The comparison comes first because the sizes are unsigned: a log shorter than the area would
    // otherwise wrap to a huge start.
    auto first = job.log.size() > fits ? job.log.size() - fits : 0;
    p.canvas.push_clip(inner);
    auto top = inner.top;
    for (auto i = first; i < job.log.size(); ++i) {
        Rect row{inner.left, top, inner.right, top + p.g.s(17)};
        // Lines that start with "$ " are the commands and get a colour of their own; the rest is
        // their output.
        auto role = job.log[i].starts_with("$ ") ? 27 : 28;
        // Commands and their output read left to right, from the left, in every language.
        p.canvas.text_in_rect(row, job.log[i], p.fonts().mono, p.colour(role),
                              p.g.right_to_left ? TextAlign::end : TextAlign::start, true);
        top += p.g.s(17);
    }
    p.canvas.push_clip(p.l.card);
}

void paint_buttons_text(const Paint& p)
{
    const auto& l = p.l;
    // The browse text isn't here; paint_name_text draws it with the rest of its step.
    const std::pair<const Rect*, UiTextId> buttons[] = {{&l.add_folder, UiTextId::main_add_existing_folder},
                                                        {&l.from_backup, UiTextId::from_backup},
                                                        {&l.cancel, UiTextId::wizard_cancel},
                                                        {&l.back, UiTextId::back}};
    for (const auto& [rect, id] : buttons) {
        if (!rect->empty())
            p.canvas.text_in_rect(*rect, p.text(id), p.fonts().regular13, p.colour(1), TextAlign::centre, false);
    }
    // The wording comes from the layout, which measured that same text for the button's width;
    // choosing it again here could make it overflow.
    if (!l.primary.empty())
        p.canvas.text_in_rect(l.primary, p.text(l.primary_text), p.fonts().semibold13, p.colour(12), TextAlign::centre,
                              false);
}

void paint_texts(const Paint& p)
{
    const auto& l = p.l;
    // Keeps long texts from running out over the rest of the window.
    p.canvas.push_clip(l.card);
    const UiTextId names[] = {UiTextId::n1_template, UiTextId::n2_name_folder, UiTextId::n3_versions};
    for (std::size_t i = 0; i < l.step_names.size(); ++i) {
        bool lit = i == l.highlighted;
        // The same choice of font as in lay_out_steps, which measured the names with it; a
        // mismatch would cut the highlighted name or crowd the next.
        p.canvas.text_in_rect(l.step_names[i], p.text(names[i]), lit ? p.fonts().semibold13 : p.fonts().regular13,
                              p.colour(lit ? 11 : 2), TextAlign::start, false);
    }
    auto title = wizard_status_text(p.state.step, p.scene.job->state, p.state.name, p.g.language);
    p.canvas.text_in_rect(l.title, title, p.fonts().semibold20, p.colour(1), TextAlign::start, false);
    // The texts need this switch because they depend on the step's data, while the shapes go by
    // which rectangles are empty.
    switch (p.state.step) {
    case WizardStep::template_choice:
        paint_templates_text(p);
        break;
    case WizardStep::name_and_folder:
        paint_name_text(p);
        break;
    case WizardStep::versions:
        paint_menus_text(p);
        break;
    case WizardStep::making:
        paint_making_text(p);
        break;
    }
    paint_buttons_text(p);
    p.canvas.restore();
}

}  // namespace

void paint_wizard(Canvas& canvas, const WizardScene& scene, int pass)
{
    Paint p{canvas, scene, *scene.geometry, *scene.layout, scene.flow->state()};
    // Pass 0 must come before the text pass, or the fills would cover the words. Any value other
    // than 0 draws the texts.
    if (pass == 0)
        paint_shapes(p);
    else
        paint_texts(p);
}

}  // namespace zephrakon::window
